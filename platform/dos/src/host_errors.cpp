#include "host_errors.h"

#include "host/host_error.h"

namespace dos {

int failure_for_host_error(host::HostError error) {
    using host::HostError;
    switch (error) {
    case HostError::NotFound:
        return 53; // missing file
    case HostError::NotDirectory:
        return 76; // a directory of the path is no directory
    case HostError::AccessDenied:
    case HostError::Changed:
        return 75; // access refused; also a name that is a symbolic link, or
                   // one that came to name another file while it was used
    case HostError::ReadOnlyVolume:
    case HostError::Busy:
        return 70; // write-protected, busy or locked
    case HostError::DiskFull:
        return 61; // disk full or quota
    case HostError::TooManyOpen:
        return 67;
    case HostError::NameTooLong:
        return 64;
    case HostError::NoDevice:
        return 68;
    case HostError::NotReady:
        return 71;
    case HostError::BadMedium:
        return 72;
    case HostError::WriteFault:
        return 25;
    case HostError::None:
    case HostError::TooLarge:
    case HostError::Exists:
    case HostError::IoError:
    case HostError::Other:
        break;
    }
    return 57;
}

int failure_for_errno(int host_error) {
    return failure_for_host_error(host::host_error_of(host_error));
}

} // namespace dos
