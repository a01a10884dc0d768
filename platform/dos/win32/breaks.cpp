// Breaks on Windows: Ctrl-C, Ctrl-Break, the console window closed, the
// user logging off or the system shutting down, each reported by the
// system on a thread of its own (SetConsoleCtrlHandler). Outside the hold,
// a break writes out what the console still holds, gives the user's screen
// buffer back, says where it broke off and ends the program with
// STATUS_CONTROL_C_EXIT, as Windows ends a console program on Ctrl-C.
// While breaks are held it is only noted; a close (which leaves the
// program a few seconds) then waits for the run to end through its
// clean-up.
#include "dos/breaks.h"

#include "dos/console.h"
#include "dos/statement.h"

#include <atomic>
#include <cstring>
#include <windows.h>

namespace dos {

namespace {

CRITICAL_SECTION& break_lock() {
    static CRITICAL_SECTION section = [] {
        CRITICAL_SECTION s;
        InitializeCriticalSection(&s);
        return s;
    }();
    return section;
}

bool holding = false;
DWORD pending = 0; // the event plus one; 0 when none came
const char* break_prefix = nullptr;
const char* break_after = "";
std::atomic<const char*> break_first{nullptr};

// The names the Linux build gives the signals that stand for the same
// user action, so that the line a break leaves reads the same.
const char* name_of(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return "SIGINT";
    case CTRL_BREAK_EVENT:
        return "SIGBREAK";
    case CTRL_CLOSE_EVENT:
        return "SIGHUP";
    default:
        return "SIGTERM"; // log-off, shut-down
    }
}

struct Line {
    char text[512];
    std::size_t len = 0;
    void add(const char* s) noexcept {
        for (; *s != '\0' && len < sizeof text; ++s)
            text[len++] = *s;
    }
    void add_number(unsigned n) noexcept {
        char digits[12];
        std::size_t k = 0;
        do {
            digits[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (k > 0 && len < sizeof text)
            text[len++] = digits[--k];
    }
};

void write_stderr(const char* text, std::size_t size) {
    DWORD n = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(size), &n, nullptr);
}

void say_break(DWORD event) noexcept {
    if (const char* first = break_first.load(); first != nullptr)
        write_stderr(first, std::strlen(first));
    if (break_prefix == nullptr)
        return;
    Line line;
    line.add(break_prefix);
    line.add("ended by a break in ");
    line.add_number(current_statement);
    line.add(" (");
    line.add(name_of(event));
    line.add(")");
    line.add(break_after);
    line.add("\n");
    write_stderr(line.text, line.len);
}

BOOL WINAPI on_break(DWORD event) {
    EnterCriticalSection(&break_lock());
    if (holding) {
        pending = event + 1;
        LeaveCriticalSection(&break_lock());
        // Returning from a close, log-off or shut-down ends the program at
        // once: the run finishes its message and its clean-up meanwhile, and
        // its own end ends this thread too.
        if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
            Sleep(INFINITE);
        return TRUE;
    }
    end_by_break(static_cast<int>(event));
    return TRUE;
}

} // namespace

void install_break_handling() {
    SetConsoleCtrlHandler(on_break, TRUE);
}

void end_by_break(int sig) noexcept {
    // The console's lock is kept to the end: the program's own thread
    // changes nothing on the screen or in the output any more.
    write_out_console_on_break();
    give_back_screen();
    say_break(static_cast<DWORD>(sig));
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void tell_breaks(const char* prefix, const char* after) {
    break_after = after;
    break_prefix = prefix;
}

void tell_breaks_first(const char* lines) {
    break_first.store(lines);
}

void hold_breaks() {
    EnterCriticalSection(&break_lock());
    holding = true;
    LeaveCriticalSection(&break_lock());
}

bool release_breaks() {
    EnterCriticalSection(&break_lock());
    holding = false;
    bool came = pending != 0;
    pending = 0;
    LeaveCriticalSection(&break_lock());
    return came;
}

} // namespace dos
