#include "host_drive.h"

#include "dos/console.h"
#include "dos/failure.h"
#include "dos/file_services.h"
#include "host/win32/oem_names.h"
#include "host/win32/safe_open.h"
#include "win32_errors.h"

namespace dos {

namespace {

std::string fold(std::string_view name) {
    return dos_upper(name);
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

[[noreturn]] void fail_last_error() {
    fail_win32(GetLastError());
}

// Only regular files are files to DOS: a link or a folder is refused (75), a
// device, pipe or console is a device name (68).
void refuse_other_kinds(const host::OpenResult& r) {
    switch (r.kind) {
    case host::Opened::RegularFile:
        return;
    case host::Opened::Link:
        throw Failure(75, Refusal::Link);
    case host::Opened::Directory:
        throw Failure(75, Refusal::Directory);
    case host::Opened::Device:
        throw Failure(68);
    case host::Opened::Failed:
        fail_win32(r.error);
    }
}

bool write_all(HANDLE file, const char* data, std::size_t size, DWORD* error) {
    while (size > 0) {
        DWORD n = 0;
        if (!WriteFile(file, data, static_cast<DWORD>(size), &n, nullptr)) {
            *error = GetLastError();
            return false;
        }
        if (n == 0) {
            *error = ERROR_DISK_FULL;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

HostDrive::Dir::Dir(std::wstring p) : path(std::move(p)), names(fold) {}

HostDrive::HostDrive(std::wstring root, std::wstring cwd, bool flush_each)
    : root_(root.empty() ? root : host::long_path(root)),
      cwd_(cwd.empty() ? cwd : host::long_path(cwd)), flush_each_(flush_each) {}

HostDrive::~HostDrive() {
    for (Open& o : open_)
        if (o.file != INVALID_HANDLE_VALUE)
            CloseHandle(o.file);
    for (auto& [path, dir] : dirs_)
        if (dir->handle != INVALID_HANDLE_VALUE)
            CloseHandle(dir->handle);
}

std::wstring HostDrive::path_in(const Dir& dir, const std::wstring& name) const {
    return host::path_in(dir.path, name);
}

// An entry of the folder opened for what the program does with it, and what
// it turned out to be.
host::OpenResult HostDrive::open_entry(const Dir& dir, const std::wstring& name, DWORD access) {
    return host::open_no_follow(dir.path, dir.final_path, name, access, OPEN_EXISTING);
}

// A folder is opened once and held for the run: without delete sharing, so
// that no one renames or removes it meanwhile where the volume enforces it;
// its identity tells, after each open in it, that its path still names it.
HostDrive::Dir* HostDrive::dir_at(const std::wstring& path) {
    auto known = dirs_.find(path);
    if (known != dirs_.end())
        return known->second.get();
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // Held open by someone else without sharing: still a folder to look in.
        h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            int failure = failure_for_win32_error(error);
            throw Failure(failure == 53 ? 76 : failure);
        }
    }
    host::HandleFacts facts;
    if (!host::facts_of(h, &facts) || (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(h);
        throw Failure(76);
    }
    auto dir = std::make_unique<Dir>(path);
    dir->handle = h;
    dir->identity = facts.identity;
    dir->final_path = host::final_path_of(h);
    return dirs_.emplace(path, std::move(dir)).first->second.get();
}

// The folder's path names the folder held, else the open just made may have
// gone elsewhere: a folder renamed or replaced behind our back is a missing
// one (76).
void HostDrive::check_dir_still_there(Dir& dir) {
    HANDLE h = CreateFileW(dir.path.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    host::HandleFacts facts;
    bool same =
        h != INVALID_HANDLE_VALUE && host::facts_of(h, &facts) && facts.identity == dir.identity;
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (!same)
        throw Failure(76);
}

std::size_t HostDrive::dos_cwd_length() const {
    if (root_.empty() || cwd_.size() < root_.size() ||
        CompareStringOrdinal(cwd_.data(), static_cast<int>(root_.size()), root_.data(),
                             static_cast<int>(root_.size()), TRUE) != CSTR_EQUAL)
        return 1;
    std::size_t below = cwd_.size() - root_.size();
    return below == 0 ? 1 : below + (root_.back() == L'\\' ? 1 : 0);
}

HostDrive::Place HostDrive::resolve(const std::string& name, NameUse use) {
    DosName dn = check_dos_name(name, use, dos_cwd_length());
    const std::wstring& start = dn.rooted ? root_ : cwd_;
    if (start.empty())
        throw Failure(76);
    Dir* dir = dir_at(start);
    for (std::size_t i = 0; i + 1 < dn.parts.size(); ++i) {
        const std::string& part = dn.parts[i];
        if (part == ".")
            continue;
        if (part == "..") {
            // The drive's root has no parent, however the name came to it.
            if (dir->path == root_)
                throw Failure(76);
            dir = dir_at(parent_of(dir->path));
            continue;
        }
        // A folder found once is the one the run keeps using: it is held open.
        std::string upper = dos_upper(part);
        if (auto known = dir->below.find(upper); known != dir->below.end()) {
            dir = known->second;
            continue;
        }
        std::optional<std::wstring> found = dir->names.find(dir->path, part);
        if (!found)
            throw Failure(76);
        Dir* parent = dir;
        dir = dir_at(path_in(*parent, *found));
        parent->below.emplace(std::move(upper), dir);
    }
    const std::string& leaf = dn.parts.back();
    if (leaf == "." || leaf == "..")
        throw Failure(use == NameUse::Open ? 75 : 53, Refusal::Directory);
    return Place{dir, leaf, dos_upper(leaf)};
}

std::optional<std::wstring> HostDrive::existing(const Place& place) {
    return place.dir->names.find(place.dir->path, place.spelled);
}

// A file to replace or delete must not be open on one of our handles and
// must not carry the read-only attribute.
void HostDrive::check_may_replace(const host::HandleFacts& facts) const {
    for (const Open& o : open_)
        if (o.file != INVALID_HANDLE_VALUE && o.identity == facts.identity)
            throw Failure(55);
    if ((facts.attributes & FILE_ATTRIBUTE_READONLY) != 0)
        throw Failure(75, Refusal::ReadOnly);
}

// Deletes the very file the handle holds (opened with DELETE access).
void HostDrive::delete_opened(HANDLE file) {
    FILE_DISPOSITION_INFO gone{};
    gone.DeleteFile = TRUE;
    BOOL done = SetFileInformationByHandle(file, FileDispositionInfo, &gone, sizeof gone);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!done)
        fail_win32(error);
}

HANDLE HostDrive::create_new(const Place& place, const std::wstring& host_name) {
    std::wstring path = path_in(*place.dir, host_name);
    HANDLE h =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // Another program is making and removing it just now.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            throw Failure(70);
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            throw Failure(76);
        fail_win32(error);
    }
    place.dir->names.added(host_name);
    place.dir->gone.erase(place.upper);
    return h;
}

int HostDrive::start_handle(HANDLE file, const host::FileId& identity, Dir* dir,
                            std::wstring path) {
    Open* slot = nullptr;
    for (Open& o : open_)
        if (o.file == INVALID_HANDLE_VALUE)
            slot = &o;
    if (slot == nullptr)
        slot = &open_.emplace_back();
    *slot = Open{next_handle_++, file, identity, dir, std::move(path), false, 0};
    return slot->handle;
}

HostDrive::Open& HostDrive::open_of(int handle) {
    for (Open& o : open_)
        if (o.file != INVALID_HANDLE_VALUE && o.handle == handle)
            return o;
    throw Failure(52);
}

int HostDrive::open_read(const std::string& name) {
    show_console_output();
    Place place = resolve(name, NameUse::Open);
    std::optional<std::wstring> found = existing(place);
    if (!found)
        throw Failure(53);
    std::wstring path = path_in(*place.dir, *found);
    host::OpenResult r = open_entry(*place.dir, *found, GENERIC_READ);
    if (r.kind == host::Opened::Failed && r.error == ERROR_FILE_NOT_FOUND)
        throw Failure(53);
    refuse_other_kinds(r);
    try {
        check_dir_still_there(*place.dir);
    } catch (const Failure&) {
        CloseHandle(r.handle);
        throw;
    }
    int handle = start_handle(r.handle, r.facts.identity, place.dir, std::move(path));
    LARGE_INTEGER size{};
    bool sized = GetFileSizeEx(r.handle, &size) != 0;
    open_of(handle).length =
        sized ? static_cast<std::size_t>(size.QuadPart) : FileServices::kLengthUnknown;
    // A file found empty holds nothing to keep: the run may delete it as
    // its own.
    if (sized && size.QuadPart == 0)
        note_own(r.facts.identity);
    return handle;
}

std::size_t HostDrive::length(int handle) {
    return open_of(handle).length;
}

int HostDrive::open_write(const std::string& name) {
    show_console_output();
    Place place = resolve(name, NameUse::Open);
    std::optional<std::wstring> found = existing(place);
    HANDLE file = INVALID_HANDLE_VALUE;
    std::wstring host_name;
    if (found) {
        host_name = *found;
        host::OpenResult r =
            open_entry(*place.dir, host_name, GENERIC_READ | GENERIC_WRITE | DELETE);
        if (r.kind == host::Opened::Failed && r.error == ERROR_FILE_NOT_FOUND) {
            found.reset(); // gone behind our back: made anew below
        } else {
            if (r.kind == host::Opened::Failed && r.error == ERROR_ACCESS_DENIED) {
                // Read-only, or refused: the attribute tells which, both are 75.
                DWORD attributes = GetFileAttributesW(path_in(*place.dir, host_name).c_str());
                bool read_only = attributes != INVALID_FILE_ATTRIBUTES &&
                                 (attributes & FILE_ATTRIBUTE_READONLY) != 0;
                throw Failure(75, read_only ? Refusal::ReadOnly : Refusal::Permission);
            }
            refuse_other_kinds(r);
            try {
                check_may_replace(r.facts);
            } catch (const Failure&) {
                CloseHandle(r.handle);
                throw;
            }
            if (r.facts.links > 1) {
                // Emptied and written in place, the file behind its other
                // names would get the text: a new file of ours takes this name.
                delete_opened(r.handle);
                place.dir->names.removed(host_name);
                file = create_new(place, host_name);
            } else {
                file = r.handle;
                FILE_END_OF_FILE_INFO empty{};
                if (!SetFileInformationByHandle(file, FileEndOfFileInfo, &empty, sizeof empty)) {
                    DWORD error = GetLastError();
                    CloseHandle(file);
                    fail_win32(error);
                }
                // Emptied, it holds no message's text any more.
                if (!note_stream_.empty() && named_streams(*place.dir, file))
                    DeleteFileW((path_in(*place.dir, host_name) + note_stream_).c_str());
            }
        }
    }
    if (!found) {
        auto old = place.dir->gone.find(place.upper);
        host_name = old != place.dir->gone.end() ? old->second : host::wide_from_oem(place.spelled);
        file = create_new(place, host_name);
    }
    host::HandleFacts facts;
    if (!host::facts_of(file, &facts)) {
        DWORD error = GetLastError();
        CloseHandle(file);
        fail_win32(error);
    }
    try {
        check_dir_still_there(*place.dir);
    } catch (const Failure&) {
        CloseHandle(file);
        throw;
    }
    // Made or emptied by this run: its own, to delete when it is done.
    note_own(facts.identity);
    return start_handle(file, facts.identity, place.dir, path_in(*place.dir, host_name));
}

std::size_t HostDrive::read(int handle, char* buffer, std::size_t size) {
    Open& o = open_of(handle);
    DWORD n = 0;
    if (!ReadFile(o.file, buffer, static_cast<DWORD>(size), &n, nullptr)) {
        DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF)
            return 0;
        fail_win32(error);
    }
    return n;
}

void HostDrive::write(int handle, const char* buffer, std::size_t size) {
    Open& o = open_of(handle);
    show_console_output();
    o.written = true;
    DWORD error = 0;
    if (!write_all(o.file, buffer, size, &error))
        fail_win32(error);
}

// The handle is released whatever fails.
void HostDrive::close(int handle) {
    Open& o = open_of(handle);
    HANDLE file = o.file;
    o.file = INVALID_HANDLE_VALUE;
    if (o.written && flush_each_ && !FlushFileBuffers(file) && flush_error_ == 0)
        flush_error_ = GetLastError();
    if (!CloseHandle(file))
        fail_last_error();
}

// A link is removed itself, whatever it points to; of other files only
// regular ones are deleted, and only the one opened and checked.
void HostDrive::remove(const std::string& name) {
    remove_entry(name, false);
}

void HostDrive::remove_written(const std::string& name) {
    remove_entry(name, true);
}

void HostDrive::remove_entry(const std::string& name, bool own_only) {
    show_console_output();
    Place place;
    try {
        place = resolve(name, NameUse::Delete);
    } catch (const Failure& f) {
        // A file to delete in a folder that does not exist is simply not there.
        throw Failure(f.number() == 76 ? 53 : f.number());
    }
    std::optional<std::wstring> found = existing(place);
    if (!found)
        throw Failure(53);
    host::OpenResult r = open_entry(*place.dir, *found, DELETE | FILE_READ_ATTRIBUTES);
    if (r.kind == host::Opened::Failed && r.error == ERROR_FILE_NOT_FOUND)
        throw Failure(53);
    // Only the file this run wrote or found empty: another that took the
    // name meanwhile, or another spelling of it, may hold text to keep.
    if (own_only && r.kind == host::Opened::Link)
        throw Failure(75, Refusal::Link);
    if (own_only && r.kind == host::Opened::RegularFile && !is_own(r.facts.identity)) {
        CloseHandle(r.handle);
        throw Failure(75);
    }
    if (r.kind == host::Opened::Link) {
        // The link itself goes, by its name: a handle may hold what it points to.
        check_dir_still_there(*place.dir);
        if (!DeleteFileW(path_in(*place.dir, *found).c_str()))
            fail_last_error();
    } else {
        refuse_other_kinds(r);
        try {
            check_may_replace(r.facts);
            check_dir_still_there(*place.dir);
        } catch (const Failure&) {
            CloseHandle(r.handle);
            throw;
        }
        delete_opened(r.handle);
        // Its identity goes back to the volume, which may give it to another.
        forget_own(r.facts.identity);
    }
    place.dir->names.removed(*found);
    place.dir->gone[place.upper] = *found;
}

void HostDrive::rename(const std::string& from, const std::string& to) {
    show_console_output();
    Place source = resolve(from, NameUse::Open);
    Place target = resolve(to, NameUse::Open);
    std::optional<std::wstring> source_name = existing(source);
    if (!source_name)
        throw Failure(53);
    if (existing(target))
        throw Failure(58);
    rename_entry(source, *source_name, target);
}

// The file the source's entry holds, opened and checked, is the one renamed,
// never replacing another.
void HostDrive::rename_entry(const Place& source, const std::wstring& source_name,
                             const Place& target) {
    auto old = target.dir->gone.find(target.upper);
    std::wstring target_name =
        old != target.dir->gone.end() ? old->second : host::wide_from_oem(target.spelled);
    host::OpenResult r = open_entry(*source.dir, source_name, DELETE | FILE_READ_ATTRIBUTES);
    if (r.kind == host::Opened::Failed && r.error == ERROR_FILE_NOT_FOUND)
        throw Failure(53);
    refuse_other_kinds(r);
    std::wstring target_path = path_in(*target.dir, target_name);
    std::vector<char> info_bytes(sizeof(FILE_RENAME_INFO) + target_path.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(info_bytes.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(target_path.size() * sizeof(wchar_t));
    target_path.copy(info->FileName, target_path.size());
    DWORD error = 0;
    try {
        check_may_replace(r.facts);
        check_dir_still_there(*source.dir);
        if (!SetFileInformationByHandle(r.handle, FileRenameInfo, info,
                                        static_cast<DWORD>(info_bytes.size())))
            error = GetLastError();
    } catch (const Failure&) {
        CloseHandle(r.handle);
        throw;
    }
    CloseHandle(r.handle);
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        throw Failure(58);
    if (error != 0)
        fail_win32(error);
    source.dir->names.removed(source_name);
    source.dir->gone[source.upper] = source_name;
    target.dir->names.added(target_name);
    target.dir->gone.erase(target.upper);
}

// Windows keeps no call that writes out a volume for a program that is not
// the administrator; each file written is flushed at its close when so
// chosen, and the first failure of those flushes shows here.
void HostDrive::write_out() {
    show_console_output();
    DWORD error = flush_error_;
    flush_error_ = 0;
    if (error != 0)
        fail_win32(error);
}

bool HostDrive::named_streams(Dir& dir, HANDLE any_file) {
    if (dir.named_streams < 0) {
        DWORD flags = 0;
        dir.named_streams = GetVolumeInformationByHandleW(any_file, nullptr, 0, nullptr, nullptr,
                                                          &flags, nullptr, 0) &&
                                    (flags & FILE_NAMED_STREAMS) != 0
                                ? 1
                                : 0;
    }
    return dir.named_streams == 1;
}

// Kept as the stream of keep_notes_as' name of the file, where the volume
// keeps named streams; elsewhere nothing is kept.
void HostDrive::note_on_file(int handle, const std::string& note) {
    if (note_stream_.empty())
        return;
    for (Open& o : open_) {
        if (o.file == INVALID_HANDLE_VALUE || o.handle != handle)
            continue;
        if (!named_streams(*o.dir, o.file))
            return;
        HANDLE stream = CreateFileW((o.path + note_stream_).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (stream == INVALID_HANDLE_VALUE)
            return;
        DWORD error = 0;
        write_all(stream, note.data(), note.size(), &error);
        CloseHandle(stream);
        return;
    }
}

std::string HostDrive::note_of_file(const std::string& name) {
    if (note_stream_.empty())
        return {};
    try {
        Place place = resolve(name, NameUse::Open);
        std::optional<std::wstring> found = existing(place);
        if (!found)
            return {};
        std::wstring path = path_in(*place.dir, *found);
        host::OpenResult r = open_entry(*place.dir, *found, GENERIC_READ);
        if (r.kind != host::Opened::RegularFile)
            return {};
        bool streams = named_streams(*place.dir, r.handle);
        CloseHandle(r.handle);
        if (!streams)
            return {};
        HANDLE stream = CreateFileW((path + note_stream_).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (stream == INVALID_HANDLE_VALUE)
            return {};
        char text[256];
        DWORD n = 0;
        BOOL read = ReadFile(stream, text, sizeof text, &n, nullptr);
        CloseHandle(stream);
        return read && n > 0 ? std::string(text, n) : std::string();
    } catch (const Failure&) {
        return {};
    }
}

void HostDrive::keep_notes_as(const std::string& name) {
    note_stream_ = name.empty() ? std::wstring() : L":" + host::wide_from_oem(name);
}

// Every other spelling of the name that holds bytes goes to the first free
// name of `to`, as rename() moves a file: so that a program that looks at
// what the name holds also sees what the host keeps under other spellings
// (a case-sensitive folder). The one the name opens holds nothing by then.
std::vector<std::string> HostDrive::move_other_spellings(const std::string& name,
                                                         const std::vector<std::string>& to) {
    std::vector<std::string> given;
    show_console_output();
    Place place = resolve(name, NameUse::Open);
    std::size_t next = 0;
    for (const std::wstring& other :
         place.dir->names.all_spellings(place.dir->path, place.spelled)) {
        host::OpenResult r = open_entry(*place.dir, other, DELETE | FILE_READ_ATTRIBUTES);
        if (r.kind != host::Opened::RegularFile) {
            if (r.kind != host::Opened::Failed)
                CloseHandle(r.handle);
            continue;
        }
        LARGE_INTEGER size{};
        bool holds_bytes = GetFileSizeEx(r.handle, &size) && size.QuadPart > 0;
        CloseHandle(r.handle);
        if (!holds_bytes)
            continue;
        for (; next < to.size(); ++next) {
            try {
                Place target = resolve(to[next], NameUse::Open);
                if (existing(target))
                    continue;
                rename_entry(place, other, target);
                given.push_back(to[next++]);
                break;
            } catch (const Failure&) {
                // A name that cannot be had: the next one.
            }
        }
    }
    return given;
}

// The newest notes stay: the file the run wrote last is among them.
void HostDrive::note_own(const host::FileId& identity) {
    own_[next_own_++ % own_.size()] = identity;
}

void HostDrive::forget_own(const host::FileId& identity) {
    for (std::optional<host::FileId>& o : own_)
        if (o && *o == identity)
            o.reset();
}

bool HostDrive::is_own(const host::FileId& identity) const {
    for (const std::optional<host::FileId>& o : own_)
        if (o && *o == identity)
            return true;
    return false;
}

std::string HostDrive::host_path(const std::string& name, NameUse use) {
    Place place = resolve(name, use);
    std::optional<std::wstring> found = existing(place);
    std::wstring path = path_in(*place.dir, found ? *found : host::wide_from_oem(place.spelled));
    return host::oem_from_wide(path).value_or(std::string());
}

} // namespace dos
