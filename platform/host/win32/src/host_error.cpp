// The host layer's one table of host errors, from the Win32 error codes.
#include "host/host_error.h"

#include <windows.h>

namespace host {

namespace {

// Several codes may share one kind, so a kind cannot be turned back into the code it came from.
struct Entry {
    DWORD code;
    HostError kind;
};

// The search runs from the top and the first match wins, so a code belongs here once. A code with
// no row comes out as Other.
constexpr Entry kTable[] = {
    {ERROR_FILE_NOT_FOUND, HostError::NotFound},
    {ERROR_PATH_NOT_FOUND, HostError::NotDirectory},
    {ERROR_DIRECTORY, HostError::NotDirectory},
    {ERROR_BAD_PATHNAME, HostError::NotDirectory},
    {ERROR_ACCESS_DENIED, HostError::AccessDenied},
    {ERROR_CANT_ACCESS_FILE, HostError::AccessDenied},
    {ERROR_CANT_RESOLVE_FILENAME, HostError::AccessDenied},
    {ERROR_DELETE_PENDING, HostError::AccessDenied},
    {ERROR_WRITE_PROTECT, HostError::ReadOnlyVolume},
    {ERROR_SHARING_VIOLATION, HostError::Busy},
    {ERROR_LOCK_VIOLATION, HostError::Busy},
    {ERROR_DISK_FULL, HostError::DiskFull},
    {ERROR_HANDLE_DISK_FULL, HostError::DiskFull},
    {ERROR_FILE_TOO_LARGE, HostError::TooLarge},
    {ERROR_TOO_MANY_OPEN_FILES, HostError::TooManyOpen},
    {ERROR_CANNOT_MAKE, HostError::TooManyOpen},
    {ERROR_FILENAME_EXCED_RANGE, HostError::NameTooLong},
    {ERROR_BUFFER_OVERFLOW, HostError::NameTooLong},
    {ERROR_INVALID_NAME, HostError::NameTooLong},
    {ERROR_BAD_UNIT, HostError::NoDevice},
    {ERROR_INVALID_DRIVE, HostError::NoDevice},
    {ERROR_BAD_NETPATH, HostError::NoDevice},
    {ERROR_NOT_READY, HostError::NotReady},
    {ERROR_NO_MEDIA_IN_DRIVE, HostError::NotReady},
    {ERROR_CRC, HostError::BadMedium},
    {ERROR_SEEK, HostError::BadMedium},
    {ERROR_NOT_DOS_DISK, HostError::BadMedium},
    {ERROR_SECTOR_NOT_FOUND, HostError::BadMedium},
    {ERROR_READ_FAULT, HostError::BadMedium},
    {ERROR_UNRECOGNIZED_MEDIA, HostError::BadMedium},
    {ERROR_WRITE_FAULT, HostError::WriteFault},
    {ERROR_FILE_EXISTS, HostError::Exists},
    {ERROR_ALREADY_EXISTS, HostError::Exists},
};

} // namespace

// host_code is a Win32 error code (GetLastError) on this host.
HostError host_error_of(int host_code) {
    // Success is 0 and has no row in the table; without this test it would come out as Other.
    if (host_code == 0)
        return HostError::None;
    // The cast undoes the one in last_host_error: a code with its top bit set is negative as an
    // int and gets its DWORD value back here.
    for (const Entry& e : kTable)
        if (e.code == static_cast<DWORD>(host_code))
            return e.kind;
    return HostError::Other;
}

// Call this straight after the call that failed. Any system call in between, CloseHandle included,
// may replace the thread's last error.
HostError last_host_error() {
    return host_error_of(static_cast<int>(GetLastError()));
}

} // namespace host
