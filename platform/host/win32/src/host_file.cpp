// Directories and files of the host layer on Win32. Windows opens by path,
// so each open names the entry by its folder's full path, and what was
// opened is checked by its handle: that it is the entry itself (its final
// path is the folder's own with the entry's name), that the folder's path
// still leads to the folder held, and what kind of file it is. Folders are
// held open without delete sharing, so that where the volume enforces it no
// one renames them meanwhile.
#include "host/host_file.h"

#include "host/win32/host_paths.h"

#include <utility>

namespace host {

namespace {

// Others may read, write and delete what we hold open, as on a POSIX host;
// a program that locks a file still refuses us.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int number_of(HANDLE h) {
    return h == INVALID_HANDLE_VALUE ? -1 : static_cast<int>(reinterpret_cast<INT_PTR>(h));
}

// The path the system gives an open handle; empty when it gives none.
std::wstring final_path_of(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED);
    if (n >= path.size()) {
        path.resize(n);
        n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED);
    }
    path.resize(n < path.size() ? n : 0);
    return path;
}

bool same_path(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// What a handle shows of its file. The identity is the volume's serial
// number and the file's index on it.
bool facts_of_handle(HANDLE h, FileFacts& facts) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return false;
    facts = FileFacts{};
    facts.id = FileId{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    facts.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    facts.directory =
        disk && !facts.link && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.regular = disk && !facts.link && !facts.directory;
    facts.permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    facts.ours = true; // Windows keeps ACLs, not one owner the program is measured against
    facts.links = info.nNumberOfLinks;
    facts.size =
        static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    return true;
}

// An entry of a folder opened as asked, without following it unless asked.
// A handle whose final path is not the entry's own was led elsewhere (a
// host that follows a link all the same, as Wine does with the links of its
// Unix file system): its facts say link, and elsewhere, where given, is set.
HANDLE open_in(const std::wstring& dir, const std::wstring& dir_final, const std::wstring& name,
               DWORD access, DWORD disposition, DWORD attributes, bool follow, FileFacts& facts,
               bool* elsewhere = nullptr) {
    const DWORD flags =
        attributes | FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE h = CreateFileW(path_in(dir, name).c_str(), access, kShareAll, nullptr, disposition,
                           flags, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return h;
    if (!facts_of_handle(h, facts)) {
        DWORD error = GetLastError();
        CloseHandle(h);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    if (!follow && !facts.link && !dir_final.empty()) {
        std::wstring opened = final_path_of(h);
        if (!opened.empty() && !same_path(opened, path_in(dir_final, name))) {
            facts.link = true;
            facts.regular = facts.directory = false;
            if (elsewhere != nullptr)
                *elsewhere = true;
        }
    }
    return h;
}

// A folder opened to be held: without delete sharing where that is granted.
HANDLE open_folder(const std::wstring& path, FileFacts& facts, HostError& error) {
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) // held open by someone else without sharing
        h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = last_host_error();
        return h;
    }
    if (!facts_of_handle(h, facts) || !facts.directory) {
        CloseHandle(h);
        error = HostError::NotDirectory;
        return INVALID_HANDLE_VALUE;
    }
    error = HostError::None;
    return h;
}

std::wstring parent_of(const std::wstring& dir) {
    std::size_t slash = dir.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return dir;
    // \\?\C:\ keeps its backslash: it is the root of the volume.
    if (slash > 0 && dir[slash - 1] == L':')
        return dir.substr(0, slash + 1);
    return dir.substr(0, slash);
}

std::wstring full_path(const std::wstring& path) {
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return {};
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    full.resize(n);
    // C:\BBS\ -> C:\BBS; the root C:\ keeps its backslash.
    while (full.size() > 3 && full.back() == L'\\' && full[full.size() - 2] != L':')
        full.pop_back();
    return full;
}

DWORD access_rights(Access access) {
    switch (access) {
    case Access::Read:
        return GENERIC_READ;
    case Access::Write:
        return GENERIC_WRITE | FILE_READ_ATTRIBUTES;
    case Access::ReadWrite:
        break;
    }
    return GENERIC_READ | GENERIC_WRITE;
}

} // namespace

std::wstring wide_from_utf8(std::string_view utf8) {
    if (utf8.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string utf8_from_wide(std::wstring_view wide) {
    if (wide.empty())
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                        nullptr, nullptr);
    return utf8;
}

std::wstring path_in(const std::wstring& dir, const std::wstring& name) {
    if (!dir.empty() && dir.back() == L'\\')
        return dir + name;
    return dir + L"\\" + name;
}

std::wstring long_path(const std::wstring& full_path) {
    if (full_path.starts_with(L"\\\\?\\"))
        return full_path;
    if (full_path.starts_with(L"\\\\")) // \\server\share\... -> \\?\UNC\server\share\...
        return L"\\\\?\\UNC\\" + full_path.substr(2);
    return L"\\\\?\\" + full_path;
}

Directory Directory::working() {
    return at_path(std::string());
}

Directory Directory::at_path(const std::string& path) {
    Directory d(-1, HostError::NotFound);
    // A \\?\ path is taken as it is, as the system takes it.
    std::wstring wide = wide_from_utf8(path);
    std::wstring full = wide.starts_with(L"\\\\?\\") ? wide : full_path(wide.empty() ? L"." : wide);
    if (full.empty()) {
        d.error_ = last_host_error();
        return d;
    }
    FileFacts facts;
    HANDLE h = open_folder(long_path(full), facts, d.error_);
    if (h == INVALID_HANDLE_VALUE)
        return d;
    d.fd_ = number_of(h);
    d.path_ = long_path(full);
    d.final_path_ = final_path_of(h);
    d.id_ = facts.id;
    return d;
}

Directory::~Directory() {
    if (fd_ >= 0)
        CloseHandle(handle_of(fd_));
}

Directory::Directory(Directory&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), path_(std::move(other.path_)),
      final_path_(std::move(other.final_path_)), id_(other.id_) {}

Directory& Directory::operator=(Directory&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            CloseHandle(handle_of(fd_));
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
        path_ = std::move(other.path_);
        final_path_ = std::move(other.final_path_);
        id_ = other.id_;
    }
    return *this;
}

Directory Directory::below(const std::string& name) const {
    if (fd_ < 0)
        return Directory(-1, error_);
    Directory d(-1, HostError::NotDirectory);
    std::wstring path = name == "."    ? path_
                        : name == ".." ? parent_of(path_)
                                       : path_in(path_, wide_from_utf8(name));
    FileFacts facts;
    HANDLE h = open_folder(path, facts, d.error_);
    if (h == INVALID_HANDLE_VALUE) {
        // Something that is there but no folder makes the path lead nowhere.
        if (d.error_ == HostError::NotFound)
            d.error_ = HostError::NotDirectory;
        return d;
    }
    d.fd_ = number_of(h);
    d.path_ = std::move(path);
    d.final_path_ = final_path_of(h);
    d.id_ = facts.id;
    return d;
}

namespace {

// The folder's path leads to the folder held, else an open just made by
// that path may have gone elsewhere: one renamed or replaced behind our
// back is a path that leads nowhere.
bool still_there(const std::wstring& path, const FileId& id) {
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FileFacts facts;
    bool same = facts_of_handle(h, facts) && facts.id == id;
    CloseHandle(h);
    return same;
}

} // namespace

SpellingChoice Directory::spelling_of(std::string_view wanted) const {
    SpellingChoice choice(wanted);
    if (fd_ < 0)
        return choice;
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileExW(path_in(path_, L"*").c_str(), FindExInfoBasic, &data,
                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE)
        return choice;
    do {
        std::wstring_view n = data.cFileName;
        if (n != L"." && n != L"..")
            choice.offer(utf8_from_wide(n));
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return choice;
}

bool Directory::facts_of(const std::string& name, FileFacts& facts, HostError& error,
                         bool follow_link) const {
    if (fd_ < 0) {
        error = error_;
        return false;
    }
    HANDLE h = open_in(path_, final_path_, wide_from_utf8(name), FILE_READ_ATTRIBUTES,
                       OPEN_EXISTING, 0, follow_link, facts);
    if (h == INVALID_HANDLE_VALUE) {
        error = last_host_error();
        return false;
    }
    CloseHandle(h);
    error = HostError::None;
    return true;
}

HostError Directory::remove(const std::string& name, const FileId* expected) const {
    if (fd_ < 0)
        return error_;
    const std::wstring wide = wide_from_utf8(name);
    FileFacts facts;
    bool elsewhere = false;
    HANDLE h = open_in(path_, final_path_, wide, DELETE | FILE_READ_ATTRIBUTES, OPEN_EXISTING, 0,
                       false, facts, &elsewhere);
    if (h == INVALID_HANDLE_VALUE)
        return last_host_error();
    if (facts.directory) {
        CloseHandle(h);
        return HostError::AccessDenied;
    }
    // What the handle holds is what goes: it must be the file looked at.
    if (expected != nullptr && facts.id != *expected) {
        CloseHandle(h);
        return HostError::Changed;
    }
    if (!still_there(path_, id_)) {
        CloseHandle(h);
        return HostError::NotDirectory;
    }
    if (elsewhere) {
        // The handle holds what a link led to: the link goes by its name.
        CloseHandle(h);
        return DeleteFileW(path_in(path_, wide).c_str()) ? HostError::None : last_host_error();
    }
    FILE_DISPOSITION_INFO gone{};
    gone.DeleteFile = TRUE;
    const BOOL done = SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone);
    const DWORD code = GetLastError();
    CloseHandle(h);
    return done ? HostError::None : host_error_of(static_cast<int>(code));
}

HostError Directory::rename_to(const std::string& name, const Directory& to,
                               const std::string& new_name, const FileId* expected) const {
    if (fd_ < 0 || to.fd_ < 0)
        return fd_ < 0 ? error_ : to.error_;
    const std::wstring wide = wide_from_utf8(name);
    const std::wstring target = path_in(to.path_, wide_from_utf8(new_name));
    FileFacts facts;
    bool elsewhere = false;
    HANDLE h = open_in(path_, final_path_, wide, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                       OPEN_EXISTING, 0, false, facts, &elsewhere);
    if (h == INVALID_HANDLE_VALUE)
        return last_host_error();
    if (expected != nullptr && facts.id != *expected) {
        CloseHandle(h);
        return HostError::Changed;
    }
    if (!still_there(path_, id_) || !still_there(to.path_, to.id_)) {
        CloseHandle(h);
        return HostError::NotDirectory;
    }
    BOOL done = FALSE;
    if (elsewhere) {
        // The handle holds what a link led to: the link is renamed by its name.
        CloseHandle(h);
        done = MoveFileExW(path_in(path_, wide).c_str(), target.c_str(), 0);
    } else {
        std::wstring bytes(sizeof(FILE_RENAME_INFO) / sizeof(wchar_t) + target.size() + 1, L'\0');
        auto* info = reinterpret_cast<FILE_RENAME_INFO*>(bytes.data());
        info->ReplaceIfExists = FALSE;
        info->RootDirectory = nullptr;
        info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
        target.copy(info->FileName, target.size());
        done = SetFileInformationByHandle(h, FileRenameInfo, info,
                                          static_cast<DWORD>(bytes.size() * sizeof(wchar_t)));
        const DWORD code = GetLastError();
        CloseHandle(h);
        SetLastError(code);
    }
    return done ? HostError::None : last_host_error();
}

File::~File() {
    if (fd_ >= 0)
        CloseHandle(handle_of(fd_));
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            CloseHandle(handle_of(fd_));
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

File File::open_existing(const Directory& dir, const std::string& name, Access access,
                         HostError& error, bool follow_link, FileFacts* learned) {
    if (dir.fd_ < 0) {
        error = dir.error_;
        return File();
    }
    const std::wstring wide = wide_from_utf8(name);
    FileFacts facts;
    HANDLE h = open_in(dir.path_, dir.final_path_, wide, access_rights(access), OPEN_EXISTING, 0,
                       follow_link, facts);
    if (h == INVALID_HANDLE_VALUE) {
        error = last_host_error();
        // What refused us: a folder, a link, the read-only attribute.
        if (learned != nullptr) {
            *learned = FileFacts{};
            if (error == HostError::AccessDenied) {
                HANDLE look = open_in(dir.path_, dir.final_path_, wide, FILE_READ_ATTRIBUTES,
                                      OPEN_EXISTING, 0, follow_link, *learned);
                if (look != INVALID_HANDLE_VALUE)
                    CloseHandle(look);
            }
        }
        return File();
    }
    if (learned != nullptr)
        *learned = facts;
    if (!facts.regular) {
        CloseHandle(h);
        error = facts.directory || facts.link ? HostError::AccessDenied : HostError::NoDevice;
        return File();
    }
    if (!still_there(dir.path_, dir.id_)) {
        CloseHandle(h);
        error = HostError::NotDirectory;
        return File();
    }
    error = HostError::None;
    return File(number_of(h));
}

File File::create_new(const Directory& dir, const std::string& name, Access access,
                      unsigned permissions, HostError& error, FileFacts* learned) {
    if (dir.fd_ < 0) {
        error = dir.error_;
        return File();
    }
    const DWORD attributes =
        (permissions & 0200) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    HANDLE h = CreateFileW(path_in(dir.path_, wide_from_utf8(name)).c_str(),
                           access_rights(access) | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                           CREATE_NEW, attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = last_host_error();
        if (learned != nullptr)
            *learned = FileFacts{};
        return File();
    }
    if (!still_there(dir.path_, dir.id_)) {
        CloseHandle(h);
        error = HostError::NotDirectory;
        return File();
    }
    if (learned != nullptr && !facts_of_handle(h, *learned)) {
        error = last_host_error();
        CloseHandle(h);
        return File();
    }
    error = HostError::None;
    return File(number_of(h));
}

bool File::facts(FileFacts& facts, HostError& error) const {
    if (fd_ < 0 || !facts_of_handle(handle_of(fd_), facts)) {
        error = fd_ < 0 ? HostError::Other : last_host_error();
        return false;
    }
    error = HostError::None;
    return true;
}

long File::read(void* buffer, std::size_t size) {
    DWORD n = 0;
    const auto want = static_cast<DWORD>(size < 0x40000000 ? size : 0x40000000);
    if (!ReadFile(handle_of(fd_), buffer, want, &n, nullptr))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return static_cast<long>(n);
}

long File::write(const void* buffer, std::size_t size) {
    DWORD n = 0;
    const auto want = static_cast<DWORD>(size < 0x40000000 ? size : 0x40000000);
    if (!WriteFile(handle_of(fd_), buffer, want, &n, nullptr))
        return -1;
    if (n == 0 && want > 0) {
        SetLastError(ERROR_DISK_FULL);
        return -1;
    }
    return static_cast<long>(n);
}

std::int64_t File::position() const {
    LARGE_INTEGER zero{};
    LARGE_INTEGER at{};
    if (!SetFilePointerEx(handle_of(fd_), zero, &at, FILE_CURRENT))
        return -1;
    return at.QuadPart;
}

bool File::move_to(std::int64_t position) {
    LARGE_INTEGER to{};
    to.QuadPart = position;
    return SetFilePointerEx(handle_of(fd_), to, nullptr, FILE_BEGIN) != 0;
}

bool File::move_by(std::int64_t offset) {
    LARGE_INTEGER by{};
    by.QuadPart = offset;
    return SetFilePointerEx(handle_of(fd_), by, nullptr, FILE_CURRENT) != 0;
}

// The length changes, the position does not, as with ftruncate.
bool File::cut_at(std::int64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(handle_of(fd_), FileEndOfFileInfo, &end, sizeof end) != 0;
}

// The owner's write bit is the read-only attribute; the other bits have
// nothing on Windows to stand for.
bool File::set_permissions(unsigned permissions) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle_of(fd_), FileBasicInfo, &basic, sizeof basic))
        return false;
    DWORD attributes =
        basic.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL};
    if ((permissions & 0200) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    FILE_BASIC_INFO change{}; // times of 0 stay as they are
    change.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle_of(fd_), FileBasicInfo, &change, sizeof change) != 0;
}

File File::pin() const {
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (fd_ < 0 || !DuplicateHandle(GetCurrentProcess(), handle_of(fd_), GetCurrentProcess(), &copy,
                                    0, FALSE, DUPLICATE_SAME_ACCESS))
        return File();
    return File(number_of(copy));
}

HostError File::close() {
    if (fd_ < 0)
        return HostError::None;
    return CloseHandle(handle_of(std::exchange(fd_, -1))) ? HostError::None : last_host_error();
}

} // namespace host
