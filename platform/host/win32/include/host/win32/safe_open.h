#ifndef HOST_WIN32_SAFE_OPEN_H
#define HOST_WIN32_SAFE_OPEN_H

#include "host/win32/file_identity.h"

#include <string>

namespace host {

// What a name that was opened turned out to be.
enum class Opened {
    RegularFile,
    Link, // a reparse point (symbolic link, junction, mount point): never followed
    Directory,
    Device, // not a file on a disk
    Failed, // error holds the Win32 error code
};

struct OpenResult {
    Opened kind = Opened::Failed;
    HANDLE handle = INVALID_HANDLE_VALUE; // open for RegularFile, and for Link when keep_link
    FileFacts facts;
    DWORD error = 0;
};

// Opens the last part of a full path without following it when it is a
// reparse point (FILE_FLAG_OPEN_REPARSE_POINT), and looks at what was
// opened by its handle: only a regular file stays open; a link stays open
// too when keep_link (to delete the link itself). The path should carry the
// \\?\ prefix, so that no part of it is read as a device name.
OpenResult open_no_follow(const std::wstring& path, DWORD access, DWORD disposition,
                          bool keep_link = false);

// The same path with the \\?\ prefix, which hands it to the file system as
// it is: no device names, no dots or blanks dropped at the end of a part,
// no limit of MAX_PATH.
std::wstring long_path(const std::wstring& full_path);

} // namespace host

#endif
