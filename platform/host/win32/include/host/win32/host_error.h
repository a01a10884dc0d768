#ifndef HOST_WIN32_HOST_ERROR_H
#define HOST_WIN32_HOST_ERROR_H

namespace host {

// What went wrong in a host call, in the kinds a stand-in tells its program
// apart; each stand-in gives them the numbers of its own vocabulary.
enum class HostError {
    NotFound,     // no such file
    PathNotFound, // a directory of the path is missing or no directory
    AccessDenied, // refused: permissions, a read-only file, a directory
    WriteProtected,
    Locked, // shared or locked by another program
    DiskFull,
    TooManyOpen,
    NameTooLong,
    NoDevice,
    NotReady,
    BadMedium,
    WriteFault,
    Exists, // the name is taken
    Other,
};

// The one table from Win32 error codes (GetLastError) to their kind.
HostError host_error_for(unsigned long win32_error);

} // namespace host

#endif
