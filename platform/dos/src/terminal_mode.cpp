/*
 * Switches the terminal on standard input between its saved mode and a raw one, with two flags
 * telling where it stands. Suspending restores the saved mode but remembers that raw was active,
 * so that resuming can set it again.
 */
#include "terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace dos {

namespace {
struct termios saved_mode;
struct termios raw_mode;
volatile std::sig_atomic_t raw_active = 0;
volatile std::sig_atomic_t raw_suspended = 0;
bool exit_hook = false;
} // namespace

void enter_raw_keyboard() {
    // A second call must not read the raw mode into saved_mode.
    if (raw_active)
        return;
    if (tcgetattr(0, &saved_mode) != 0)
        return;
    raw_mode = saved_mode;
    raw_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With both at 0 a read returns at once, even with no key waiting.
    raw_mode.c_cc[VMIN] = 0;
    raw_mode.c_cc[VTIME] = 0;
    if (!exit_hook) {
        std::atexit([] { restore_keyboard(); });
        exit_hook = true;
    }
    // Marked before it is set: a break that comes just as the mode changes
    // still puts the saved mode back.
    raw_active = 1;
    if (tcsetattr(0, TCSANOW, &raw_mode) != 0)
        raw_active = 0;
}

void restore_keyboard() noexcept {
    if (raw_active) {
        // A handler may interrupt code about to read errno.
        int saved_errno = errno;
        tcsetattr(0, TCSANOW, &saved_mode);
        raw_active = 0;
        errno = saved_errno;
    }
    raw_suspended = 0;
}

void suspend_keyboard() noexcept {
    if (raw_active) {
        restore_keyboard();
        // Set after restore_keyboard, which clears it.
        raw_suspended = 1;
    }
}

void resume_keyboard() noexcept {
    if (raw_suspended || raw_active) {
        int saved_errno = errno;
        if (tcsetattr(0, TCSANOW, &raw_mode) == 0) {
            raw_active = 1;
            raw_suspended = 0;
        }
        errno = saved_errno;
    }
}

} // namespace dos
