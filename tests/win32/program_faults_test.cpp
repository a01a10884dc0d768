// The program's faults on Win32: each kind is raised in a child (this
// program run again with the kind's name), whose ending writes one line
// naming the fault to a file; the child must have run its ending exactly
// once and ended with the fault's own code, as an unhandled one would.
// Prints each failed check and ends with 1 when there was one.
#include "host/program_faults.h"
#include "host/win32/fault_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

// --- the child ------------------------------------------------------------

HANDLE g_record = INVALID_HANDLE_VALUE;
bool g_fault_in_ending = false;

void record(const char* text) noexcept {
    DWORD n = 0;
    WriteFile(g_record, text, static_cast<DWORD>(std::strlen(text)), &n, nullptr);
}

void ending(int sig) noexcept {
    host::FaultName name;
    record(host::name_program_fault(sig, name) ? name.text : "no fault");
    record("\n");
    if (g_fault_in_ending) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
}

volatile int g_zero = 0;
volatile int g_ten = 10;
volatile int* volatile g_nowhere = nullptr;

// Deep enough to pass any stack; the array keeps each call's frame.
int recurse(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (g_zero != 0) // never: the stack's end comes first
        return depth;
    return recurse(depth + 1) + frame[0];
}

DWORD WINAPI fault_on_thread(void*) {
    *g_nowhere = 1;
    return 0;
}

int child(const char* kind, const wchar_t* record_path) {
    g_record = CreateFileW(record_path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (g_record == INVALID_HANDLE_VALUE)
        return 100;
    host::catch_program_faults(ending);
    const std::string k = kind;
    if (k == "access" || k == "twice") {
        g_fault_in_ending = k == "twice";
        *g_nowhere = 1;
    } else if (k == "stack") {
        return recurse(0);
    } else if (k == "illegal") {
        __builtin_trap();
    } else if (k == "divide") {
        return g_ten / g_zero;
    } else if (k == "abort") {
        std::abort();
    } else if (k == "raised") {
        RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    } else if (k == "thread") {
        HANDLE thread = CreateThread(nullptr, 0, fault_on_thread, nullptr, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
    }
    return 101; // no fault came
}

// --- the parent -----------------------------------------------------------

int failures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what.c_str());
        ++failures;
    }
}

std::string read_all(const std::wstring& path) {
    std::string text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[512];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        text.append(buffer, n);
    CloseHandle(file);
    return text;
}

// Runs this program as the child for kind; gives its exit code.
DWORD run_child(const char* kind, const std::wstring& record_path) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" ";
    for (const char* c = kind; *c != '\0'; ++c)
        line += static_cast<wchar_t>(*c);
    line += L" \"" + record_path + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                        &process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

std::string hex(DWORD n) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(n));
    return text;
}

int parent() {
    // No error box for the children's faults where Windows would show one.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    struct Case {
        const char* kind;
        DWORD exit_code;
        const char* line; // what the ending said, once
    } cases[] = {
        {"access", 0xC0000005, "EXCEPTION_ACCESS_VIOLATION\n"},
        {"stack", 0xC00000FD, "EXCEPTION_STACK_OVERFLOW\n"},
        {"illegal", 0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION\n"},
        {"divide", 0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO\n"},
        // abort() ends as the C runtime ends it.
        {"abort", 3, "SIGABRT\n"},
        // A code of no documented name is given in hexadecimal.
        {"raised", 0xE0000001, "exception 0xE0000001\n"},
        // A fault inside the ending ends the program at once, by the first.
        {"twice", 0xC0000005, "EXCEPTION_ACCESS_VIOLATION\n"},
        // The filter serves every thread of the program.
        {"thread", 0xC0000005, "EXCEPTION_ACCESS_VIOLATION\n"},
    };
    for (const Case& c : cases) {
        std::wstring record_path = std::wstring(folder) + L"program_faults_test.";
        for (const char* k = c.kind; *k != '\0'; ++k)
            record_path += static_cast<wchar_t>(*k);
        DeleteFileW(record_path.c_str());
        const DWORD code = run_child(c.kind, record_path);
        check(code == c.exit_code,
              std::string(c.kind) + ": exit code " + hex(code) + ", not " + hex(c.exit_code));
        const std::string said = read_all(record_path);
        check(said == c.line,
              std::string(c.kind) + ": the ending said \"" + said + "\", not \"" + c.line + "\"");
        DeleteFileW(record_path.c_str());
    }
    // An ending signal's number is no fault.
    host::FaultName name;
    check(!host::name_program_fault(2, name), "SIGINT taken for a fault");
    if (failures == 0)
        std::printf("program faults: %zu kinds passed\n", sizeof cases / sizeof cases[0]);
    return failures == 0 ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3) {
        char kind[16] = {};
        for (int i = 0; argv[1][i] != L'\0' && i + 1 < static_cast<int>(sizeof kind); ++i)
            kind[i] = static_cast<char>(argv[1][i]);
        return child(kind, argv[2]);
    }
    return parent();
}
