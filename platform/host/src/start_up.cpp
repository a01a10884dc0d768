#include "host/start_up.h"

#include "host/printable.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>

namespace host {

void tidy_start_up() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is this one, all below it being open by now.
        open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
    std::signal(SIGXFSZ, SIG_IGN);
    // Learnt now, while the program may still ask; the signal path reads it.
    (void)terminal_locale();
}

} // namespace host
