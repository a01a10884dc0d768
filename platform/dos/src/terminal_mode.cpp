#include "dos/terminal_mode.h"

#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace dos {

namespace {
struct termios saved_mode;
volatile bool raw_active = false;
bool exit_hook = false;
} // namespace

void enter_raw_keyboard() {
    if (raw_active)
        return;
    if (tcgetattr(0, &saved_mode) != 0)
        return;
    struct termios raw = saved_mode;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (!exit_hook) {
        std::atexit([] { restore_keyboard(); });
        exit_hook = true;
    }
    if (tcsetattr(0, TCSANOW, &raw) == 0)
        raw_active = true;
}

void restore_keyboard() noexcept {
    if (raw_active) {
        tcsetattr(0, TCSANOW, &saved_mode);
        raw_active = false;
    }
}

} // namespace dos
