#ifndef HOST_HOST_ERROR_H
#define HOST_HOST_ERROR_H

namespace host {

// What went wrong in a host call, in the few kinds the stand-ins tell
// apart; each maps them to its own platform's numbers.
enum class HostError {
    None,
    NotFound,       // no such file
    NotDirectory,   // a directory of the path is none
    AccessDenied,   // permission, a directory or a link where a file was wanted
    ReadOnlyVolume, // the file system is mounted read-only
    Busy,           // busy or locked by another program
    DiskFull,       // no space, or a quota
    TooLarge,       // over the file-size limit
    TooManyOpen,    // no descriptor left
    NameTooLong,
    NoDevice,
    Exists,  // a file of the name appeared
    Changed, // the entry is no longer the file looked at before
    IoError,
    // Disk errors a host tells apart (Windows does; a POSIX host says EIO):
    NotReady,   // no medium in the drive, or the drive is not ready
    BadMedium,  // the medium cannot be read, or is of no type the system knows
    WriteFault, // the device could not write
    Other,
};

// The one table from the host's error codes to these kinds.
HostError host_error_of(int host_code);
// Of the last host call that failed on this thread.
HostError last_host_error();

} // namespace host

#endif
