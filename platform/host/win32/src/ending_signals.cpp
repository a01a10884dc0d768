// The ending signals on Win32: a console program learns of Ctrl-C,
// Ctrl-Break, its console window closed and the user logging off or the
// system shutting down through SetConsoleCtrlHandler, on a thread the
// system starts for each. They are named after the POSIX signals that stand
// for the same user action, so that a program's lines read the same. For a
// close, log-off or shut-down the system ends the program once the handler
// returns (after a few seconds at most); a held one therefore keeps the
// handler's thread waiting while the program finishes and ends itself.
#include "host/ending_signals.h"

#include "host/word_room.h"

#include <atomic>
#include <windows.h>

namespace host {

namespace {

struct EndingEvent {
    DWORD event;
    int sig; // the number the C library gives it where it has one, else POSIX's
    const char* name;
    const char* text;
};
constexpr EndingEvent kEndingEvents[] = {
    {CTRL_C_EVENT, 2, "SIGINT", "Interrupt"},
    {CTRL_BREAK_EVENT, 21, "SIGBREAK", "Ctrl-Break"},
    {CTRL_CLOSE_EVENT, 1, "SIGHUP", "Hangup"},
    {CTRL_LOGOFF_EVENT, 15, "SIGTERM", "Terminated"},
    {CTRL_SHUTDOWN_EVENT, 15, "SIGTERM", "Terminated"},
};

void (*volatile g_end)(int) noexcept = nullptr;
SRWLOCK g_lock = SRWLOCK_INIT;
int g_holds = 0;
int g_held = 0;
bool g_waiting = false;
std::atomic<bool> g_ending{false};

bool ends_after_return(DWORD event) {
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

BOOL WINAPI on_console_event(DWORD event) {
    int sig = 0;
    for (const EndingEvent& e : kEndingEvents)
        if (e.event == event)
            sig = e.sig;
    if (sig == 0)
        return FALSE;
    AcquireSRWLockExclusive(&g_lock);
    if (!g_ending.load() && g_holds > 0 && !g_waiting) {
        if (g_held == 0)
            g_held = sig;
        ReleaseSRWLockExclusive(&g_lock);
    } else if (!g_ending.load()) {
        // Under the lock, so that the program cannot begin a hold while
        // its ending runs.
        if (auto end = g_end)
            end(sig);
        ReleaseSRWLockExclusive(&g_lock);
    } else {
        ReleaseSRWLockExclusive(&g_lock); // already on the way out: the first says how
    }
    if (ends_after_return(event))
        Sleep(INFINITE);
    return TRUE;
}

} // namespace

void describe_signal(int sig, SignalWords& words) noexcept {
    std::size_t name_at = 0, text_at = 0;
    words.name[0] = words.text[0] = '\0';
    for (const EndingEvent& e : kEndingEvents)
        if (e.sig == sig) {
            copy_into(words.name, name_at, e.name);
            copy_into(words.text, text_at, e.text);
            return;
        }
    copy_into(words.name, name_at, "signal ");
    number_into(words.name, name_at, static_cast<unsigned>(sig));
    copy_into(words.text, text_at, "Unknown signal ");
    number_into(words.text, text_at, static_cast<unsigned>(sig));
}

void catch_ending_signals(void (*end)(int sig) noexcept) {
    g_end = end;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

void hold_ending_signals() noexcept {
    AcquireSRWLockExclusive(&g_lock);
    ++g_holds;
    ReleaseSRWLockExclusive(&g_lock);
}

int release_ending_signals() noexcept {
    AcquireSRWLockExclusive(&g_lock);
    if (g_holds > 0)
        --g_holds;
    int came = 0;
    if (g_holds == 0) {
        came = g_held;
        g_held = 0;
    }
    ReleaseSRWLockExclusive(&g_lock);
    return came;
}

int release_all_ending_signals() noexcept {
    AcquireSRWLockExclusive(&g_lock);
    g_holds = 0;
    const int came = g_held;
    g_held = 0;
    ReleaseSRWLockExclusive(&g_lock);
    return came;
}

bool ending_signals_held() noexcept {
    AcquireSRWLockShared(&g_lock);
    const bool held = g_holds > 0;
    ReleaseSRWLockShared(&g_lock);
    return held;
}

void begin_input_wait() noexcept {
    AcquireSRWLockExclusive(&g_lock);
    g_waiting = true;
    const int held = g_ending.load() ? 0 : g_held;
    g_held = 0;
    ReleaseSRWLockExclusive(&g_lock);
    if (held != 0)
        if (auto end = g_end)
            end(held);
}

void end_input_wait() noexcept {
    AcquireSRWLockExclusive(&g_lock);
    g_waiting = false;
    ReleaseSRWLockExclusive(&g_lock);
}

bool begin_ending() noexcept {
    return !g_ending.exchange(true);
}

// As the system ends a console program whose handlers leave the event.
void end_by_signal(int) noexcept {
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void exit_for_signal(int sig) noexcept {
    ExitProcess(static_cast<UINT>(128 + sig));
}

void say_on_standard_error(const char* text, std::size_t length) noexcept {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    while (length > 0) {
        DWORD n = 0;
        if (!WriteFile(err, text, static_cast<DWORD>(length), &n, nullptr) || n == 0)
            return;
        text += n;
        length -= n;
    }
}

} // namespace host
