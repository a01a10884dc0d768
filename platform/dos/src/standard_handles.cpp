#include "dos/standard_handles.h"

#include <cerrno>
#include <fcntl.h>

namespace dos {

void open_missing_standard_handles() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is this one, all below it being open by now.
        open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
}

} // namespace dos
