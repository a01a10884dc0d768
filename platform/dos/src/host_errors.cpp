#include "host_errors.h"

#include <cerrno>

namespace dos {

int failure_for_errno(int host_error) {
    switch (host_error) {
    case ENOENT:
        return 53; // missing file
    case ENOTDIR:
        return 76; // a directory of the path is no directory
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
        return 75; // access refused; also a name that is a symbolic link
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return 70; // write-protected, busy or locked
    case ENOSPC:
    case EDQUOT:
        return 61; // disk full or quota
    case EMFILE:
    case ENFILE:
        return 67; // too many open files
    case ENAMETOOLONG:
        return 64;
    case ENODEV:
    case ENXIO:
        return 68;
    case EIO:
    default:
        return 57;
    }
}

} // namespace dos
