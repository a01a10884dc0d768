// Makes a running program fault from outside, as a fault of its own would
// come, without anything in the program for it: a thread started in the
// program at address 0 meets an access violation there, which the
// program's unhandled-exception handling takes. Used by the Wine check to
// crash zebstrip.exe while it waits for its key.
//
// fault_injector NAME.EXE: the one process of that name. Ends with 0 once
// the thread is started, 1 when there is no such process or it cannot be
// reached.
#include <cstdio>
#include <cwchar>
#include <windows.h>

// After windows.h, whose types it uses.
#include <tlhelp32.h>

namespace {

DWORD process_named(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, name) == 0)
            found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fault_injector NAME.EXE\n");
        return 1;
    }
    const DWORD id = process_named(argv[1]);
    if (id == 0) {
        std::fprintf(stderr, "fault_injector: no such process\n");
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                     PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ,
                                 FALSE, id);
    if (process == nullptr) {
        std::fprintf(stderr, "fault_injector: cannot open the process (%lu)\n", GetLastError());
        return 1;
    }
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, nullptr, nullptr, 0, nullptr);
    if (thread == nullptr) {
        std::fprintf(stderr, "fault_injector: cannot start a thread (%lu)\n", GetLastError());
        return 1;
    }
    CloseHandle(thread);
    CloseHandle(process);
    return 0;
}
