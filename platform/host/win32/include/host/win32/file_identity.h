#ifndef HOST_WIN32_FILE_IDENTITY_H
#define HOST_WIN32_FILE_IDENTITY_H

#include <windows.h>

namespace host {

// What a file is on the host, whatever its names: the volume's serial
// number and the file's index on it.
struct FileIdentity {
    DWORD volume = 0;
    DWORD index_high = 0;
    DWORD index_low = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What an open handle shows of its file.
struct FileFacts {
    FileIdentity identity;
    DWORD attributes = 0;
    DWORD links = 0;
    bool disk_file = false; // GetFileType: a file on a disk, not a device or pipe
};

// False, with GetLastError set, when the system cannot tell.
bool facts_of(HANDLE handle, FileFacts* facts);

} // namespace host

#endif
