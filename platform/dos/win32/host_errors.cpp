/*
 * Turns a Win32 error code into a DOS failure number in two steps, first to the host layer's error
 * kind and then to the number, and can throw that number as a Failure.
 */
#include "host_errors.h"

#include "dos/failure.h"
#include "host/win32/host_error.h"

namespace dos {

int failure_for_win32_error(unsigned long win32_error) {
    using host::HostError;
    switch (host::host_error_for(win32_error)) {
    case HostError::NotFound:
        return 53;
    case HostError::PathNotFound:
        return 76;
    case HostError::AccessDenied:
        return 75;
    // Both kinds give 70, so a caller can't tell them apart by the number.
    case HostError::WriteProtected:
    case HostError::Locked:
        return 70;
    case HostError::DiskFull:
        return 61;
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
    case HostError::Exists:
        return 58;
    case HostError::Other:
        break;
    }
    // Reached by Other and by a value with no case above, so a number always comes back.
    return 57;
}

void fail_win32(unsigned long win32_error) {
    // Only the code is known here, not what the name led to, so 75 can't be narrowed to a link,
    // folder or read-only file.
    int number = failure_for_win32_error(win32_error);
    // Which refusal it was, for the report; DOS says 75 for each.
    throw Failure(number, number == 75 ? Refusal::Permission : Refusal::Unknown);
}

} // namespace dos
