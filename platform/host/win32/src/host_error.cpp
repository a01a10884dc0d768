#include "host/win32/host_error.h"

#include <windows.h>

namespace host {

namespace {

struct Entry {
    DWORD code;
    HostError kind;
};

constexpr Entry kTable[] = {
    {ERROR_FILE_NOT_FOUND, HostError::NotFound},
    {ERROR_PATH_NOT_FOUND, HostError::PathNotFound},
    {ERROR_DIRECTORY, HostError::PathNotFound},
    {ERROR_BAD_PATHNAME, HostError::PathNotFound},
    {ERROR_ACCESS_DENIED, HostError::AccessDenied},
    {ERROR_CANT_ACCESS_FILE, HostError::AccessDenied},
    {ERROR_CANT_RESOLVE_FILENAME, HostError::AccessDenied},
    {ERROR_DELETE_PENDING, HostError::AccessDenied},
    {ERROR_WRITE_PROTECT, HostError::WriteProtected},
    {ERROR_SHARING_VIOLATION, HostError::Locked},
    {ERROR_LOCK_VIOLATION, HostError::Locked},
    {ERROR_DISK_FULL, HostError::DiskFull},
    {ERROR_HANDLE_DISK_FULL, HostError::DiskFull},
    {ERROR_TOO_MANY_OPEN_FILES, HostError::TooManyOpen},
    {ERROR_CANNOT_MAKE, HostError::TooManyOpen},
    {ERROR_FILENAME_EXCED_RANGE, HostError::NameTooLong},
    {ERROR_BUFFER_OVERFLOW, HostError::NameTooLong},
    {ERROR_INVALID_NAME, HostError::NameTooLong},
    {ERROR_BAD_UNIT, HostError::NoDevice},
    {ERROR_INVALID_DRIVE, HostError::NoDevice},
    {ERROR_BAD_NETPATH, HostError::NoDevice},
    {ERROR_NOT_READY, HostError::NotReady},
    {ERROR_CRC, HostError::BadMedium},
    {ERROR_SECTOR_NOT_FOUND, HostError::BadMedium},
    {ERROR_NOT_DOS_DISK, HostError::BadMedium},
    {ERROR_WRITE_FAULT, HostError::WriteFault},
    {ERROR_FILE_EXISTS, HostError::Exists},
    {ERROR_ALREADY_EXISTS, HostError::Exists},
};

} // namespace

HostError host_error_for(unsigned long win32_error) {
    for (const Entry& e : kTable)
        if (e.code == win32_error)
            return e.kind;
    return HostError::Other;
}

} // namespace host
