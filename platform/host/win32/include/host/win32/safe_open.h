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
    HANDLE handle = INVALID_HANDLE_VALUE; // open for RegularFile only
    HandleFacts facts;
    DWORD error = 0;
};

// Opens the entry name of a folder without following it when it is a
// reparse point (FILE_FLAG_OPEN_REPARSE_POINT), and looks at what was
// opened by its handle: only a regular file stays open. dir is the folder's
// full path (with the \\?\ prefix, so that no part is read as a device
// name), dir_final its final path (final_path_of its handle). What was
// opened must be that entry itself: a handle whose final path is another
// (a host that follows a link all the same, as Wine does with the links of
// its Unix file system) is a link.
OpenResult open_no_follow(const std::wstring& dir, const std::wstring& dir_final,
                          const std::wstring& name, DWORD access, DWORD disposition);

// The path the system gives an open handle (GetFinalPathNameByHandleW);
// empty when it gives none.
std::wstring final_path_of(HANDLE handle);

// dir\name, with one backslash between.
std::wstring path_in(const std::wstring& dir, const std::wstring& name);

// The same path with the \\?\ prefix, which hands it to the file system as
// it is: no device names, no dots or blanks dropped at the end of a part,
// no limit of MAX_PATH.
std::wstring long_path(const std::wstring& full_path);

} // namespace host

#endif
