#ifndef HOST_WIN32_FILE_IDENTITY_H
#define HOST_WIN32_FILE_IDENTITY_H

#include "host/host_file.h"

#include <windows.h>

namespace host {

// What an open handle shows of its file. Its identity is the host layer's
// FileId: the volume's serial number and the file's index on it.
struct HandleFacts {
    FileId identity;
    DWORD attributes = 0;
    DWORD links = 0;
    bool disk_file = false; // GetFileType: a file on a disk, not a device or pipe
};

// False, with GetLastError set, when the system cannot tell.
bool facts_of(HANDLE handle, HandleFacts* facts);

} // namespace host

#endif
