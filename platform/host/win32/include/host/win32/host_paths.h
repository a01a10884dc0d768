#ifndef HOST_WIN32_HOST_PATHS_H
#define HOST_WIN32_HOST_PATHS_H

#include <string>
#include <string_view>
#include <windows.h>

namespace host {

// The host layer's names and paths are UTF-8 on Windows; the system's UTF-16.
std::wstring wide_from_utf8(std::string_view utf8);
std::string utf8_from_wide(std::wstring_view wide);

// dir\name, with one backslash between.
std::wstring path_in(const std::wstring& dir, const std::wstring& name);

// The same path with the \\?\ prefix, which hands it to the file system as
// it is: no device names, no dots or blanks dropped at the end of a part,
// no limit of MAX_PATH.
std::wstring long_path(const std::wstring& full_path);

// The system's handle behind a Directory's or File's number(); Windows
// keeps handle values within 32 bits, so the number holds it whole.
inline HANDLE handle_of(int number) {
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(number));
}

} // namespace host

#endif
