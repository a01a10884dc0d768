#include "terminal_restore.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <initializer_list>
#include <term.h>
#include <unistd.h>

#include "kernel/ending_signals.h"

namespace win16::term {

namespace {

volatile std::sig_atomic_t g_active = 0;
volatile std::sig_atomic_t g_continued = 0;
int g_out_fd = STDOUT_FILENO;
bool g_atexit_registered = false;

// Button-event tracking, any-event tracking and the extended coordinate forms.
constexpr char kMouseOff[] = "\033[?1002l\033[?1003l\033[?1006l\033[?1000l";

// What clears the screen of a terminal that has no alternate screen to leave,
// written after curses has ended: what the user is told then, and the shell's
// prompt, stand on clean lines rather than over the program's last rows.
char g_clear[64] = {};
std::size_t g_clear_length = 0;

bool Present(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1) &&
           *capability != '\0';
}

// The terminal's clear sequence without its padding marks ("$<50>"): the
// terminals concerned keep up without delays.
void KeepClearSequence() {
    g_clear_length = 0;
    const char* alternate = tigetstr(const_cast<char*>("rmcup"));
    const char* clear = tigetstr(const_cast<char*>("clear"));
    if (Present(alternate) || !Present(clear))
        return;
    for (const char* p = clear; *p != '\0' && g_clear_length < sizeof g_clear; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        g_clear[g_clear_length++] = *p;
    }
}

void Continued(int) {
    g_continued = 1;
}

// Ctrl+Z: the terminal goes back to the shell as at the end (mouse reports
// off, curses's modes put away, and a terminal without an alternate screen
// cleared, so that the shell's job line and prompt stand on a clean screen),
// the program stops, and on fg curses takes the terminal again and draws the
// whole screen; the mouse reports come back through TakeContinued.
void Stopping(int sig) {
    int saved_errno = errno;
    ssize_t written = write(g_out_fd, kMouseOff, sizeof kMouseOff - 1);
    (void)written;
    bool in_curses = g_active && !isendwin();
    if (in_curses) {
        endwin();
        if (g_clear_length > 0) {
            written = write(g_out_fd, g_clear, g_clear_length);
            (void)written;
        }
    }
    // Stop by the default action, with the signal let through while it acts.
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(sig, &stop, &ours);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(sig);
    // Continued, or never stopped (the default action does nothing in a
    // process group no shell looks after): either way curses and the mouse
    // reports are taken back.
    g_continued = 1;
    sigprocmask(SIG_BLOCK, &just_this, nullptr);
    sigaction(sig, &ours, nullptr);
    if (in_curses) {
        def_shell_mode(); // what the user set in the shell meanwhile is kept for the end
        doupdate();       // curses's modes again, and every cell redrawn
    }
    errno = saved_errno;
}

void Install(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

} // namespace

void ArmTerminalRestore(int out_fd, bool install_signal_handlers) {
    g_out_fd = out_fd;
    KeepClearSequence();
    g_active = 1;
    win16::kernel::SetDisplayRestore(RestoreTerminal);
    if (!g_atexit_registered) {
        std::atexit(RestoreTerminal);
        g_atexit_registered = true;
    }
    if (!install_signal_handlers)
        return;
    // The faults too: the kernel's machine puts the terminal back through
    // SetDisplayRestore and then lets the fault end the program.
    win16::kernel::InstallEndingSignals(nullptr);
    Install(SIGCONT, Continued, SA_RESTART);
    Install(SIGTSTP, Stopping, SA_RESTART); // in place of curses's own
}

bool TakeContinued() {
    if (!g_continued)
        return false;
    g_continued = 0;
    return true;
}

void RestoreTerminal() {
    if (!g_active)
        return;
    g_active = 0;
    ssize_t written = write(g_out_fd, kMouseOff, sizeof kMouseOff - 1);
    (void)written; // nothing more can be done for a terminal that is gone
    curs_set(1);
    endwin();
    if (g_clear_length > 0) {
        written = write(g_out_fd, g_clear, g_clear_length);
        (void)written;
    }
}

} // namespace win16::term
