#include "dos/keyboard.h"

#include "dos/console.h"
#include "dos/failure.h"
#include "terminal_mode.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace dos {

std::string HostKeyboard::poll() {
    show_console_output();
    if (isatty(0)) {
        enter_raw_keyboard();
        char keys[8];
        ssize_t n = ::read(0, keys, sizeof keys);
        if (n > 0)
            return std::string(keys, static_cast<std::size_t>(n));
        // Nothing waiting: give the processor back for a moment before the next poll.
        struct timespec nap {
            0, 10'000'000
        };
        nanosleep(&nap, nullptr);
        return {};
    }
    char key = 0;
    while (true) {
        ssize_t n = ::read(0, &key, 1);
        if (n == 1)
            return std::string(1, key);
        if (n < 0 && errno == EINTR)
            continue;
        throw ProgramEnd{0}; // standard input has no byte left
    }
}

} // namespace dos
