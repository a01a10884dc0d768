#include "host_drive.h"

#include "../src/host_errors.h"
#include "dos/console.h"
#include "dos/failure.h"
#include "host/win32/host_paths.h"
#include "host/win32/oem_names.h"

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

// The host layer's names are UTF-8; the drive's are the OEM code page's
// bytes turned into the system's UTF-16 (oem_names.h).
std::string host_name_of(const std::wstring& wide) {
    return host::utf8_from_wide(wide);
}

// Which refusal a host error of kind AccessDenied stands for, by what the
// name led to.
Refusal refusal_for(host::HostError error, const host::FileFacts& met) {
    if (error != host::HostError::AccessDenied)
        return Refusal::Unknown;
    if (met.link)
        return Refusal::Link;
    if (met.directory)
        return Refusal::Directory;
    if (met.regular && (met.permissions & 0200) == 0)
        return Refusal::ReadOnly;
    return Refusal::Permission;
}

[[noreturn]] void fail_host(host::HostError error, const host::FileFacts& met = {}) {
    throw Failure(failure_for_host_error(error), refusal_for(error, met));
}

// Only regular files are files to DOS: a link or a folder is refused (75), a
// device, pipe or console is a device name (68).
void check_regular(const host::FileFacts& facts) {
    if (facts.regular)
        return;
    if (facts.link)
        throw Failure(75, Refusal::Link);
    if (facts.directory)
        throw Failure(75, Refusal::Directory);
    throw Failure(68);
}

void write_all(host::File& file, const char* data, std::size_t size) {
    while (size > 0) {
        long n = file.write(data, size);
        if (n < 0)
            fail_host(host::last_host_error());
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// A new file of the drive is made as on POSIX hosts: its owner's alone,
// which on Windows means only that it is not read-only.
constexpr unsigned kNewFileMode = 0600;

} // namespace

HostDrive::Dir::Dir(std::wstring p, host::Directory d)
    : path(std::move(p)), held(std::move(d)), names(fold) {}

HostDrive::HostDrive(std::wstring root, std::wstring cwd, bool flush_each)
    : root_(root.empty() ? root : host::long_path(root)),
      cwd_(cwd.empty() ? cwd : host::long_path(cwd)), flush_each_(flush_each) {}

HostDrive::~HostDrive() = default;

std::wstring HostDrive::path_in(const Dir& dir, const std::wstring& name) const {
    return host::path_in(dir.path, name);
}

// A folder is found once and held for the run (host::Directory): each open
// in it is checked to have been made in the folder held.
HostDrive::Dir* HostDrive::dir_at(const std::wstring& path) {
    auto known = dirs_.find(path);
    if (known != dirs_.end())
        return known->second.get();
    host::Directory held = host::Directory::at_path(host_name_of(path));
    if (!held.is_open()) {
        int failure = failure_for_host_error(held.error());
        throw Failure(failure == 53 ? 76 : failure);
    }
    auto dir = std::make_unique<Dir>(path, std::move(held));
    return dirs_.emplace(path, std::move(dir)).first->second.get();
}

// What the entry itself is, a link not followed; false when there is none.
bool HostDrive::facts_of(const Place& place, const std::wstring& name, host::FileFacts& facts) {
    host::HostError error = host::HostError::None;
    if (place.dir->held.facts_of(host_name_of(name), facts, error))
        return true;
    if (error == host::HostError::NotFound)
        return false;
    fail_host(error);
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
void HostDrive::check_may_replace(const host::FileFacts& facts) const {
    for (const Open& o : open_)
        if (o.file.is_open() && o.identity == facts.id)
            throw Failure(55);
    if ((facts.permissions & 0200) == 0)
        throw Failure(75, Refusal::ReadOnly);
}

host::File HostDrive::create_new(const Place& place, const std::wstring& host_name,
                                 host::FileFacts& facts) {
    host::HostError error = host::HostError::None;
    host::File file = host::File::create_new(place.dir->held, host_name_of(host_name),
                                             host::Access::Write, kNewFileMode, error, &facts);
    if (!file.is_open()) {
        // Another program is making and removing it just now.
        if (error == host::HostError::Exists)
            throw Failure(70);
        throw Failure(error == host::HostError::NotFound ? 76 : failure_for_host_error(error),
                      refusal_for(error, facts));
    }
    place.dir->names.added(host_name);
    place.dir->gone.erase(place.upper);
    return file;
}

int HostDrive::start_handle(host::File file, const host::FileId& identity, Dir* dir,
                            std::wstring path) {
    Open* slot = nullptr;
    for (Open& o : open_)
        if (!o.file.is_open())
            slot = &o;
    if (slot == nullptr)
        slot = &open_.emplace_back();
    *slot = Open{next_handle_++, std::move(file), identity, dir, std::move(path), false, 0};
    return slot->handle;
}

HostDrive::Open& HostDrive::open_of(int handle) {
    for (Open& o : open_)
        if (o.file.is_open() && o.handle == handle)
            return o;
    throw Failure(52);
}

int HostDrive::open_read(const std::string& name) {
    show_console_output();
    Place place = resolve(name, NameUse::Open);
    std::optional<std::wstring> found = existing(place);
    if (!found)
        throw Failure(53);
    host::HostError error = host::HostError::None;
    host::FileFacts facts;
    host::File file = host::File::open_existing(place.dir->held, host_name_of(*found),
                                                host::Access::Read, error, false, &facts);
    if (!file.is_open())
        fail_host(error, facts);
    int handle = start_handle(std::move(file), facts.id, place.dir, path_in(*place.dir, *found));
    open_of(handle).length = static_cast<std::size_t>(facts.size);
    // A file found empty holds nothing to keep: the run may delete it as
    // its own.
    if (facts.size == 0)
        note_own(facts.id);
    return handle;
}

std::size_t HostDrive::length(int handle) {
    return open_of(handle).length;
}

int HostDrive::open_write(const std::string& name) {
    show_console_output();
    Place place = resolve(name, NameUse::Open);
    std::optional<std::wstring> found = existing(place);
    host::File file;
    host::FileFacts facts;
    std::wstring host_name;
    if (found) {
        host_name = *found;
        host::HostError error = host::HostError::None;
        file = host::File::open_existing(place.dir->held, host_name_of(host_name),
                                         host::Access::Write, error, false, &facts);
        if (!file.is_open() && error == host::HostError::NotFound) {
            found.reset(); // gone behind our back: made anew below
        } else {
            if (!file.is_open())
                fail_host(error, facts);
            check_may_replace(facts);
            if (facts.links > 1) {
                // Emptied and written in place, the file behind its other
                // names would get the text: a new file of ours takes this name.
                file.close();
                if (host::HostError e = place.dir->held.remove(host_name_of(host_name), &facts.id);
                    e != host::HostError::None)
                    fail_host(e);
                place.dir->names.removed(host_name);
                file = create_new(place, host_name, facts);
            } else if (!file.cut_at(0)) {
                fail_host(host::last_host_error());
            } else if (!note_stream_.empty() && named_streams(*place.dir)) {
                // Emptied, it holds no message's text any more.
                DeleteFileW((path_in(*place.dir, host_name) + note_stream_).c_str());
            }
        }
    }
    if (!found) {
        auto old = place.dir->gone.find(place.upper);
        host_name = old != place.dir->gone.end() ? old->second : host::wide_from_oem(place.spelled);
        file = create_new(place, host_name, facts);
    }
    // Made or emptied by this run: its own, to delete when it is done.
    note_own(facts.id);
    return start_handle(std::move(file), facts.id, place.dir, path_in(*place.dir, host_name));
}

std::size_t HostDrive::read(int handle, char* buffer, std::size_t size) {
    long n = open_of(handle).file.read(buffer, size);
    if (n < 0)
        fail_host(host::last_host_error());
    return static_cast<std::size_t>(n);
}

void HostDrive::write(int handle, const char* buffer, std::size_t size) {
    Open& o = open_of(handle);
    show_console_output();
    o.written = true;
    write_all(o.file, buffer, size);
}

// The handle is released whatever fails.
void HostDrive::close(int handle) {
    Open& o = open_of(handle);
    host::File file = std::move(o.file);
    if (o.written && flush_each_ && !FlushFileBuffers(host::handle_of(file.number())) &&
        flush_error_ == 0)
        flush_error_ = GetLastError();
    if (host::HostError error = file.close(); error != host::HostError::None)
        fail_host(error);
}

// A link is removed itself, whatever it points to; of other files only
// regular ones are deleted.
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
    host::FileFacts facts;
    if (!found || !facts_of(place, *found, facts))
        throw Failure(53);
    // Only the file this run wrote or found empty: another that took the
    // name meanwhile, or another spelling of it, may hold text to keep.
    if (own_only && facts.link)
        throw Failure(75, Refusal::Link);
    if (own_only && facts.regular && !is_own(facts.id))
        throw Failure(75);
    if (!facts.link) {
        check_regular(facts);
        check_may_replace(facts);
    }
    // Only the file looked at: one put in its place meanwhile stays.
    if (host::HostError error = place.dir->held.remove(host_name_of(*found), &facts.id);
        error != host::HostError::None)
        fail_host(error);
    // Its identity goes back to the volume, which may give it to another.
    if (!facts.link)
        forget_own(facts.id);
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

// Only a regular file is renamed, never replacing another.
void HostDrive::rename_entry(const Place& source, const std::wstring& source_name,
                             const Place& target) {
    auto old = target.dir->gone.find(target.upper);
    std::wstring target_name =
        old != target.dir->gone.end() ? old->second : host::wide_from_oem(target.spelled);
    host::FileFacts facts;
    if (!facts_of(source, source_name, facts))
        throw Failure(53);
    check_regular(facts);
    check_may_replace(facts);
    host::HostError error = source.dir->held.rename_to(host_name_of(source_name), target.dir->held,
                                                       host_name_of(target_name), &facts.id);
    if (error == host::HostError::Exists)
        throw Failure(58);
    if (error != host::HostError::None)
        fail_host(error);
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
        fail_host(host::host_error_of(static_cast<int>(error)));
}

bool HostDrive::named_streams(Dir& dir) {
    if (dir.named_streams < 0) {
        DWORD flags = 0;
        dir.named_streams =
            GetVolumeInformationByHandleW(host::handle_of(dir.held.number()), nullptr, 0, nullptr,
                                          nullptr, &flags, nullptr, 0) &&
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
        if (!o.file.is_open() || o.handle != handle)
            continue;
        if (!named_streams(*o.dir))
            return;
        HANDLE stream = CreateFileW((o.path + note_stream_).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (stream == INVALID_HANDLE_VALUE)
            return;
        DWORD n = 0;
        WriteFile(stream, note.data(), static_cast<DWORD>(note.size()), &n, nullptr);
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
        host::FileFacts facts;
        if (!found || !facts_of(place, *found, facts) || !facts.regular ||
            !named_streams(*place.dir))
            return {};
        HANDLE stream =
            CreateFileW((path_in(*place.dir, *found) + note_stream_).c_str(), GENERIC_READ,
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
        host::FileFacts facts;
        if (!facts_of(place, other, facts) || !facts.regular || facts.size == 0)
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
