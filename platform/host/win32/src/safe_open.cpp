/*
 * Opens a folder's entry by path without following a link at its end, then judges by the handle
 * what was opened. Only a regular file's handle reaches the caller; for anything else the result
 * carries just the kind and the facts.
 */
#include "host/win32/safe_open.h"

namespace host {

namespace {

// Others may read, write and delete what we hold open, as on a POSIX host;
// a program that locks a file still refuses us.
constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

// The prefix turns off the system's path parsing, so the path must already be absolute, with
// backslashes and no . or .. parts.
std::wstring long_path(const std::wstring& full_path) {
    if (full_path.starts_with(L"\\\\?\\"))
        return full_path;
    if (full_path.starts_with(L"\\\\")) // \\server\share\... -> \\?\UNC\server\share\...
        return L"\\\\?\\UNC\\" + full_path.substr(2);
    return L"\\\\?\\" + full_path;
}

std::wstring path_in(const std::wstring& dir, const std::wstring& name) {
    if (!dir.empty() && dir.back() == L'\\')
        return dir + name;
    return dir + L"\\" + name;
}

std::wstring final_path_of(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED);
    // When the buffer is too small, n counts the final zero; on success it does not. So n >= size
    // means too small.
    if (n >= path.size()) {
        path.resize(n);
        n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED);
    }
    // A failed call (n is 0) and a path that outgrew the second buffer both give an empty string.
    path.resize(n < path.size() ? n : 0);
    return path;
}

OpenResult open_no_follow(const std::wstring& dir, const std::wstring& dir_final,
                          const std::wstring& name, DWORD access, DWORD disposition) {
    OpenResult r;
    std::wstring path = path_in(dir, name);
    // Backup semantics let the open succeed on a folder, so it can be reported as one.
    HANDLE h = CreateFileW(
        path.c_str(), access, kShare, nullptr, disposition,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        r.error = GetLastError();
        return r;
    }
    if (!facts_of(h, &r.facts)) {
        // The error is read before CloseHandle can replace it.
        r.error = GetLastError();
        CloseHandle(h);
        return r;
    }
    // Link comes before Directory because a link to a folder can carry both attributes.
    if (!r.facts.disk_file)
        r.kind = Opened::Device;
    else if ((r.facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        r.kind = Opened::Link;
    else if ((r.facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        r.kind = Opened::Directory;
    else
        r.kind = Opened::RegularFile;
    // A final path other than the folder's own plus the name means the open was led elsewhere, so
    // it counts as a link. Case is ignored, and an empty path on either side skips the check.
    if (r.kind == Opened::RegularFile || r.kind == Opened::Directory) {
        std::wstring expected = path_in(dir_final, name);
        std::wstring opened = final_path_of(h);
        if (!opened.empty() && !dir_final.empty() &&
            CompareStringOrdinal(opened.data(), static_cast<int>(opened.size()), expected.data(),
                                 static_cast<int>(expected.size()), TRUE) != CSTR_EQUAL)
            r.kind = Opened::Link;
    }
    if (r.kind == Opened::RegularFile)
        r.handle = h;
    else
        CloseHandle(h);
    return r;
}

} // namespace host
