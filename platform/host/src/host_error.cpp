/*
 * Sorts errno values into kinds, many to one, so a caller that needs the exact code must look at
 * errno itself.
 */
#include "host/host_error.h"

#include <cerrno>

namespace host {

HostError host_error_of(int host_code) {
    switch (host_code) {
    case 0:
        return HostError::None;
    case ENOENT:
        return HostError::NotFound;
    case ENOTDIR:
        return HostError::NotDirectory;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP: // the last part of a name is a symbolic link
        return HostError::AccessDenied;
    case EROFS:
        return HostError::ReadOnlyVolume;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return HostError::Busy;
    case ENOSPC:
    case EDQUOT:
        return HostError::DiskFull;
    case EFBIG:
        return HostError::TooLarge;
    case EMFILE:
    case ENFILE:
        return HostError::TooManyOpen;
    case ENAMETOOLONG:
        return HostError::NameTooLong;
    case ENODEV:
    // Opening a FIFO for writing without waiting gives ENXIO when nobody reads from it.
    case ENXIO:
        return HostError::NoDevice;
    case EEXIST:
        return HostError::Exists;
    case EIO:
        return HostError::IoError;
    // EINVAL, for one, ends here.
    default:
        return HostError::Other;
    }
}

// Call it right after the failure: a further host call may overwrite errno.
HostError last_host_error() {
    return host_error_of(errno);
}

} // namespace host
