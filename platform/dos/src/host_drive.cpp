#include "host_drive.h"

#include "dos/console.h"
#include "dos/failure.h"
#include "dos/statement.h"
#include "host/name_lookup.h"
#include "host_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace dos {

namespace {

std::string join(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

std::string parent_of(const std::string& dir) {
    std::size_t slash = dir.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return dir.substr(0, slash);
}

// "/a/b//" -> "/a/b"; an empty name is the host root.
std::string strip_trailing_slash(const std::string& dir) {
    std::size_t end = dir.find_last_not_of('/');
    if (end == std::string::npos)
        return std::string(1, '/');
    return dir.substr(0, end + 1);
}

// Which refusal the host met, for the report; DOS says 75 for each.
Refusal refusal_for_errno(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
        return Refusal::Permission;
    case EISDIR:
        return Refusal::Directory;
    case ELOOP: // the last part of a name is never followed
        return Refusal::Link;
    default:
        return Refusal::Unknown;
    }
}

[[noreturn]] void fail_errno(int err) {
    throw Failure(failure_for_errno(err), refusal_for_errno(err));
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
    return Refusal::Permission;
}

[[noreturn]] void fail_host(host::HostError error, const host::FileFacts& met = {}) {
    throw Failure(failure_for_host_error(error), refusal_for(error, met));
}

// Only regular files are files to DOS here: a directory is refused (75), and a
// device, FIFO or socket counts as a device name (68).
void check_regular(const host::FileFacts& facts) {
    if (facts.regular)
        return;
    if (facts.directory)
        throw Failure(75, Refusal::Directory);
    if (facts.link)
        throw Failure(75, Refusal::Link);
    throw Failure(68);
}

// A file new to the drive is its owner's alone: the work file, and every
// kept text that is the work file renamed, hold the text of messages that
// may be private.
constexpr unsigned kNewFileMode = 0600;

// A file created anew in place of one this run deleted (created with its
// permission bits, which the host layer gives back where umask took some)
// gets back its owner and group as far as the host lets us set them; what
// it refuses stays as created, which leaves the file ours. A file that was
// ours, in the group new files get in its directory, as the work file always
// is, needs no call.
void give_back_owner(int fd, const host::FileFacts& old, std::uint64_t new_files_group) {
    if (old.ours && old.group == new_files_group)
        return;
    const auto owner = static_cast<uid_t>(old.owner);
    const auto group = static_cast<gid_t>(old.group);
    if (fchown(fd, owner, group) != 0 && fchown(fd, static_cast<uid_t>(-1), group) != 0)
        errno = 0;
}

} // namespace

// An empty drive root or working directory is one that cannot be found.
HostDrive::HostDrive(std::string drive_root, std::string cwd, HostFiles::Transfer transfer)
    : root_(drive_root.empty() ? drive_root : strip_trailing_slash(drive_root)),
      cwd_(cwd.empty() ? cwd : strip_trailing_slash(cwd)),
      gather_(transfer == HostFiles::Transfer::Gathered), written_(root_) {
    slots_.reserve(4);
}

// Nothing handed over is lost when the program did not close its files.
HostDrive::~HostDrive() {
    for (HostHandle& slot : slots_) {
        if (slot.fd() < 0)
            continue;
        try {
            if (slot.has_gathered())
                slot.write_gathered(false);
            if (slot.owes_chunk()) {
                slot.settle();
                continue;
            }
        } catch (const Failure&) {
            // No one is left to tell.
        }
        if (slot.fd() >= 0)
            slot.close_descriptor();
    }
}

// Built here, where host paths are joined.
HostFiles HostFiles::on_drive(std::string root) {
    char buf[4096];
    // A working directory that was removed has no name: relative names then
    // find nothing, rather than something at the host root.
    std::string cwd = getcwd(buf, sizeof buf) != nullptr ? buf : "";
    if (root.empty() || root.front() != '/') // a relative drive root is taken from where we start
        root = cwd.empty() ? cwd : join(cwd, root);
    const char* unbuffered = std::getenv("ZEBSTRIP_UNBUFFERED");
    bool through = unbuffered != nullptr && std::string(unbuffered) == "1";
    return HostFiles(root, cwd, through ? Transfer::Unbuffered : Transfer::Gathered);
}

// A host path for one system call, built in a buffer kept for it.
const char* HostDrive::path_of(const std::string& dir, const std::string& name,
                               std::string& buffer) {
    buffer.assign(dir);
    if (buffer.empty() || buffer.back() != '/')
        buffer += '/';
    buffer += name;
    return buffer.c_str();
}

// A directory is looked up once and held open for the run, so that a name in
// it costs the host one step instead of a walk down the whole path, and the
// directory a name was found in stays the one its files are made in. Past
// a number of them the paths serve.
HostDrive::Dir* HostDrive::dir_record(const std::string& path) {
    constexpr std::size_t kMostHeld = 64;
    auto known = dirs_.find(path);
    if (known != dirs_.end())
        return known->second.get();
    auto dir = std::make_unique<Dir>();
    dir->path = path;
    if (dirs_held_ < kMostHeld) {
        dir->held = host::Directory::at_path(path);
        if (dir->held.is_open())
            ++dirs_held_;
    }
    return dirs_.emplace(path, std::move(dir)).first->second.get();
}

HostDrive::At HostDrive::at(const Place& place, const std::string& host_name, std::string& buffer) {
    if (place.dir->held.is_open())
        return At{place.dir->held.number(), host_name.c_str()};
    return At{AT_FDCWD, path_of(place.dir->path, host_name, buffer)};
}

// The directory of a place for the host layer: the one held for the run, or
// one held for this call where the run holds too many already.
const host::Directory& HostDrive::host_dir(const Place& place) {
    if (place.dir->held.is_open())
        return place.dir->held;
    passing_ = host::Directory::at_path(place.dir->path);
    return passing_;
}

// Opens an existing entry of the place safely, with what its open learned;
// false when the host says there is none.
bool HostDrive::open_entry(const Place& place, const std::string& host_name, host::Access access,
                           host::File& file, host::FileFacts& facts) {
    host::HostError error = host::HostError::None;
    file = host::File::open_existing(host_dir(place), host_name, access, error, false, &facts);
    if (file.is_open())
        return true;
    if (error == host::HostError::NotFound)
        return false;
    fail_host(error, facts);
}

std::size_t HostDrive::dos_cwd_length() const {
    // The current directory in DOS form is its place below the drive root.
    if (!cwd_.empty() && !root_.empty() && cwd_.compare(0, root_.size(), root_) == 0 &&
        (cwd_.size() == root_.size() || cwd_[root_.size()] == '/' || root_ == "/")) {
        std::size_t below = cwd_.size() - (root_ == "/" ? 0 : root_.size());
        return below == 0 ? 1 : below;
    }
    return 1;
}

void HostDrive::scan(Dir& dir) {
    dir.scanned = true;
    if (DIR* d = opendir(dir.path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..")
                continue;
            // Of several spellings of one name the first in byte order
            // stands for it, unless the name is spelled as one of them.
            auto [known, added] = dir.names.emplace(dos_upper(n), n);
            if (!added) {
                dir.several.insert(known->first);
                if (host::spelling_comes_first(n, known->second))
                    known->second = n;
            }
        }
        closedir(d);
    }
}

HostDrive::Dir* HostDrive::lookup_dir(Dir* parent, const std::string& part) {
    std::string upper = dos_upper(part);
    auto known = parent->below.find(upper);
    if (known != parent->below.end())
        return known->second;
    struct stat st {};
    std::string found = join(parent->path, part);
    if (stat(found.c_str(), &st) != 0) {
        if (errno != ENOENT)
            fail_errno(errno);
        if (!parent->scanned)
            scan(*parent);
        auto hit = parent->names.find(upper);
        if (hit == parent->names.end())
            throw Failure(76);
        found = join(parent->path, hit->second);
        if (stat(found.c_str(), &st) != 0)
            throw Failure(76);
    }
    if (!S_ISDIR(st.st_mode))
        throw Failure(76);
    Dir* dir = dir_record(found);
    parent->below.emplace(std::move(upper), dir);
    return dir;
}

// A name keeps its place for the run once it was resolved: the same
// directories as before (they were found once and kept), and the checks of
// the name give the same result again. A name that passes them for one use
// passes them for the other (only the failure numbers differ), so the place
// serves opening and deleting alike.
const HostDrive::Place& HostDrive::resolve(const std::string& name, NameUse use) {
    for (const Resolved& r : resolved_)
        if (r.valid && r.name == name)
            return r.place;
    Place place = resolve_anew(name, use);
    Resolved& r = resolved_[next_resolved_++ % resolved_.size()];
    r.valid = true;
    r.name = name;
    r.place = std::move(place);
    return r.place;
}

HostDrive::Place HostDrive::resolve_anew(const std::string& name, NameUse use) {
    DosName dn = check_dos_name(name, use, dos_cwd_length());
    Dir* dir = directory_of(name, dn); // a missing directory fails first
    const std::string& leaf = dn.parts.back();
    if (leaf == "." || leaf == "..")
        throw Failure(use == NameUse::Open ? 75 : 53, Refusal::Directory);
    return Place{dir, leaf, dos_upper(leaf)};
}

// The directory a checked name is in, looked up once for each spelling of
// its path.
HostDrive::Dir* HostDrive::directory_of(const std::string& name, const DosName& dn) {
    std::size_t last_separator = name.find_last_of("\\/");
    std::string_view spelling = last_separator == std::string::npos
                                    ? std::string_view()
                                    : std::string_view(name).substr(0, last_separator + 1);
    auto known = dirs_by_spelling_.find(spelling);
    if (known != dirs_by_spelling_.end())
        return known->second;
    const std::string& start = dn.rooted ? root_ : cwd_;
    if (start.empty())
        throw Failure(76);
    Dir* dir = dir_record(start);
    for (std::size_t i = 0; i + 1 < dn.parts.size(); ++i) {
        const std::string& part = dn.parts[i];
        if (part == ".")
            continue;
        if (part == "..") {
            // The drive root has no parent, however the name came to it.
            if (dir->path == root_)
                throw Failure(76);
            dir = dir_record(parent_of(dir->path));
            continue;
        }
        dir = lookup_dir(dir, part);
    }
    dirs_by_spelling_.emplace(std::string(spelling), dir);
    return dir;
}

// Runs attempt on the host spelling of an existing entry: the one this run's
// scan of the directory knows, else the name as spelled, else (first miss in
// this directory) what one scan of the directory finds. attempt returns false
// when the host says the name does not exist.
template <typename Attempt>
bool HostDrive::with_existing(const Place& place, Attempt&& attempt, std::string* found) {
    Dir& dir = *place.dir;
    const std::string& upper = place.upper;
    if (dir.scanned) {
        auto hit = dir.names.find(upper);
        // The exact spelling comes first when the name has several.
        if (hit != dir.names.end() && hit->second != place.spelled && dir.several.contains(upper) &&
            attempt(place.spelled)) {
            *found = place.spelled;
            return true;
        }
        if (hit != dir.names.end()) {
            std::string name = hit->second;
            if (attempt(name)) {
                *found = name;
                return true;
            }
            dir.names.erase(upper); // gone behind our back
        }
    }
    if (attempt(place.spelled)) {
        *found = place.spelled;
        if (dir.scanned)
            dir.names[upper] = place.spelled;
        return true;
    }
    if (!dir.scanned) {
        scan(dir);
        auto hit = dir.names.find(upper);
        if (hit != dir.names.end() && hit->second != place.spelled && attempt(hit->second)) {
            *found = hit->second;
            return true;
        }
    }
    return false;
}

// The entries of a file deleted and created anew move between the maps of
// names and of deleted files, their nodes taken along, so that a file
// deleted and created anew for every message costs no allocation, and what
// the run keeps does not grow with the messages it rewrote.
void HostDrive::forget(Dir& dir, const std::string& host_name, const host::FileFacts* removed) {
    std::string upper = dos_upper(host_name);
    if (dir.scanned) {
        if (auto entry = dir.names.extract(upper); !entry.empty())
            spare_name_ = std::move(entry);
    }
    auto known = dir.deleted.find(upper);
    if (known == dir.deleted.end()) {
        if (spare_gone_.empty()) {
            known = dir.deleted.emplace(std::move(upper), Gone{}).first;
        } else {
            spare_gone_.key() = std::move(upper);
            known = dir.deleted.insert(std::move(spare_gone_)).position;
        }
    }
    if (dir.made_last == known->first)
        dir.made_last.clear();
    Gone& gone = known->second;
    gone.host_name = host_name;
    gone.removed = removed != nullptr;
    gone.own = false;
    if (removed != nullptr)
        gone.facts = *removed;
    forget_opened(dir, host_name);
}

void HostDrive::learn(Dir& dir, const std::string& host_name) {
    std::string upper = dos_upper(host_name);
    if (auto entry = dir.deleted.extract(upper); !entry.empty())
        spare_gone_ = std::move(entry);
    if (!dir.scanned)
        return;
    auto known = dir.names.find(upper);
    if (known != dir.names.end()) {
        known->second = host_name;
    } else if (spare_name_.empty()) {
        dir.names.emplace(std::move(upper), host_name);
    } else {
        spare_name_.key() = std::move(upper);
        spare_name_.mapped() = host_name;
        dir.names.insert(std::move(spare_name_));
    }
}

// Whether no entry of the name exists, as far as this run knows: its scan of
// the directory does not hold it, or it deleted the file itself.
bool HostDrive::known_absent(const Place& place) const {
    if (place.dir->scanned)
        return !place.dir->names.contains(place.upper);
    return gone(place) != nullptr;
}

const HostDrive::Gone* HostDrive::gone(const Place& place) const {
    auto old = place.dir->deleted.find(place.upper);
    return old != place.dir->deleted.end() ? &old->second : nullptr;
}

// Before a file in the directory is created, written or removed.
void HostDrive::note_written(Dir& dir) {
    if (dir.noted_in == written_.period())
        return;
    written_.note(dir.path);
    dir.noted_in = written_.period();
}

std::string HostDrive::new_spelling(const Place& place) const {
    const Gone* old = gone(place);
    return old != nullptr ? old->host_name : place.spelled;
}

// A file to replace or delete must not be open on one of our handles and
// must not carry the read-only attribute (owner-write bit clear, for root too).
void HostDrive::check_may_replace(const host::FileFacts& facts) {
    for (HostHandle& o : slots_) {
        if (!o.in_use())
            continue;
        if (!o.identity_known) {
            host::FileFacts open_facts;
            host::HostError error = host::HostError::None;
            if (!o.file().facts(open_facts, error))
                fail_host(error);
            o.identity_known = true;
            o.id = open_facts.id;
        }
        if (o.id == facts.id)
            throw Failure(55);
    }
    if ((facts.permissions & 0200) == 0)
        throw Failure(75, Refusal::ReadOnly);
}

// Whether an entry of the name exists, with its facts (of a link itself,
// not what it points to) and host spelling; any host error other than "no
// such file" is a failure. A dangling link counts.
bool HostDrive::lstat_existing(const Place& place, host::FileFacts* facts, std::string* found) {
    return with_existing(
        place,
        [&](const std::string& host_name) {
            host::HostError error = host::HostError::None;
            if (host_dir(place).facts_of(host_name, *facts, error))
                return true;
            if (error == host::HostError::NotFound)
                return false;
            fail_host(error);
        },
        found);
}

// What the open of a file found, for the deletion of the same name: a file
// this run opened itself is not looked at again.
void HostDrive::note_opened(const Place& place, const std::string& host_name,
                            const host::FileFacts& facts) {
    Dir& dir = *place.dir;
    Opened* o = nullptr;
    for (Opened& known : dir.opened)
        if (known.valid && known.upper == place.upper)
            o = &known;
    if (o == nullptr)
        o = &dir.opened[dir.next_opened++ % dir.opened.size()];
    o->valid = true;
    o->upper = place.upper;
    o->host_name = host_name;
    o->facts = facts;
}

HostDrive::Opened* HostDrive::opened_as(const Place& place) {
    for (Opened& o : place.dir->opened)
        if (o.valid && o.upper == place.upper)
            return &o;
    return nullptr;
}

void HostDrive::forget_opened(Dir& dir, const std::string& host_name) {
    for (Opened& o : dir.opened)
        if (o.valid && o.host_name == host_name)
            o.valid = false;
}

int HostDrive::open_read(const std::string& name) {
    before_operation();
    const Place& place = resolve(name, NameUse::Open);
    host::File file;
    host::FileFacts facts;
    std::string found;
    bool opened = with_existing(
        place,
        [&](const std::string& host_name) {
            return open_entry(place, host_name, host::Access::Read, file, facts);
        },
        &found);
    if (!opened)
        throw Failure(53);
    // A file found empty holds nothing to keep: the run may delete it as
    // its own.
    if (facts.size == 0)
        note_own(facts.id);
    note_opened(place, found, facts);
    int handle = start_handle(std::move(file), &facts);
    HostHandle& slot = slot_of(handle);
    slot.length = static_cast<std::size_t>(facts.size);
    slot.end_at_length();
    slot.read_only = true;
    return handle;
}

std::size_t HostDrive::length(int handle) {
    return slot_of(handle).length;
}

// The group a file created in the directory gets: ours, or the directory's
// own where it hands its group on (set-group-ID, or a file system mounted to
// do so). Learnt from the open of the first file created there.
std::uint64_t HostDrive::new_files_group(Dir& dir, const host::FileFacts& created) {
    if (!dir.new_files_group_known) {
        dir.new_files_group = created.group;
        dir.new_files_group_known = true;
    }
    return dir.new_files_group;
}

int HostDrive::open_write(const std::string& name) {
    before_operation();
    const Place& place = resolve(name, NameUse::Open);
    note_written(*place.dir);
    std::string found;
    host::File file;
    host::FileFacts facts;
    bool facts_known = true;
    auto open_existing = [&](const std::string& host_name) {
        return open_entry(place, host_name, host::Access::Write, file, facts);
    };
    // A name that this run knows to be absent (its scan of the directory does
    // not hold it, or it deleted the file) is created at once. O_EXCL never
    // follows a link and never empties a file that appeared meanwhile; such a
    // file is then opened like any existing one.
    bool existing = !known_absent(place) && with_existing(place, open_existing, &found);
    if (!existing) {
        found = new_spelling(place);
        const Gone* old = gone(place);
        const bool replaces = old != nullptr && old->removed;
        const unsigned mode = replaces ? old->facts.permissions : kNewFileMode;
        // Known by identity from now on: only this file is deleted as the
        // one the run wrote, whatever takes its name meanwhile. A file made
        // anew in place of one the run deleted as not its own (a message
        // rewritten) is never deleted so: its open need not look at it,
        // unless the directory's group for new files is still to be learned.
        const bool own = !replaces || old->own;
        facts_known = own || (replaces && !place.dir->new_files_group_known);
        host::HostError error = host::HostError::None;
        file = host::File::create_new(host_dir(place), found, host::Access::Write, mode, error,
                                      facts_known ? &facts : nullptr);
        if (!file.is_open() && error != host::HostError::Exists)
            throw Failure(error == host::HostError::NotFound ? 76 : failure_for_host_error(error),
                          refusal_for(error, facts));
        if (file.is_open()) {
            place.dir->made_last = place.upper;
            if (own)
                note_own(facts.id);
            if (replaces)
                give_back_owner(file.number(), old->facts,
                                facts_known ? new_files_group(*place.dir, facts)
                                            : place.dir->new_files_group);
        } else {
            facts_known = true;
            existing = open_existing(found);
            if (!existing)
                throw Failure(70); // another program is creating and deleting it
        }
    }
    if (existing) {
        // Emptied only once it is known to be a regular file that we may
        // replace (the open looked at it).
        // A file this run did not make holds bits and an owner nobody chose
        // for what we write now: an empty work file an older version left
        // 0644 would hand its bits on to every work file after it.
        const bool made_by_run = place.upper == place.dir->made_last;
        check_may_replace(facts);
        if (!made_by_run && (!facts.ours || facts.links > 1)) {
            // Another account's file is not written in place, where its
            // owner could read what we write, nor a file with other names,
            // whose text would reach them (a hard link to a file outside
            // the drive): a new file of ours takes its name.
            file.close();
            if (host::HostError error = host_dir(place).remove(found);
                error != host::HostError::None)
                fail_host(error);
            host::HostError error = host::HostError::None;
            file = host::File::create_new(host_dir(place), found, host::Access::Write, kNewFileMode,
                                          error, &facts);
            if (!file.is_open())
                throw Failure(error == host::HostError::Exists ? 70 : failure_for_host_error(error),
                              refusal_for(error, facts));
            place.dir->made_last = place.upper;
            note_own(facts.id);
        } else if (!file.cut_at(0)) {
            fail_host(host::last_host_error());
        } else {
            facts.size = 0;
            note_own(facts.id);
            // Emptied, it holds nothing its note could speak of.
            if (!note_attribute_.empty())
                fremovexattr(file.number(), note_attribute_.c_str());
            // Ours but not made by this run: made its owner's alone, as a
            // new file is, where the volume keeps bits for each file (a FAT
            // one refuses, and its files all have the bits of its mount).
            if (!made_by_run && facts.permissions != kNewFileMode &&
                file.set_permissions(kNewFileMode))
                facts.permissions = kNewFileMode;
        }
    }
    learn(*place.dir, found);
    if (facts_known)
        note_opened(place, found, facts);
    return start_handle(std::move(file), facts_known ? &facts : nullptr);
}

int HostDrive::start_handle(host::File file, const host::FileFacts* facts) {
    HostHandle* slot = nullptr;
    for (HostHandle& s : slots_)
        if (s.fd() < 0)
            slot = &s;
    if (slot == nullptr)
        slot = &slots_.emplace_back();
    int handle = next_handle_++;
    slot->start(handle, std::move(file), facts, gather_);
    return handle;
}

HostHandle& HostDrive::slot_of(int handle) {
    for (HostHandle& s : slots_)
        if (s.in_use() && s.handle() == handle)
            return s;
    throw Failure(52);
}

// A chunk owed by a file the program has let go of is written before the
// next operation, as the program would have written it when closing.
void HostDrive::settle_owed() {
    owing_ = false;
    for (HostHandle& s : slots_)
        if (!s.in_use() && s.owes_chunk())
            s.settle();
}

// Chunks gathered for other files go out before an operation that could
// fail on its own, so that failures come in the order of the steps.
void HostDrive::write_gathered_except(const HostHandle* self) {
    for (HostHandle& s : slots_)
        if (s.in_use() && &s != self && s.has_gathered())
            s.write_gathered(false);
}

void HostDrive::before_operation(const HostHandle* self) {
    show_console_output();
    if (owing_)
        settle_owed();
    write_gathered_except(self);
}

std::size_t HostDrive::read(int handle, char* buffer, std::size_t size) {
    HostHandle& slot = slot_of(handle);
    if (owing_)
        settle_owed();
    if (slot.reads_physically()) {
        show_console_output();
        write_gathered_except(&slot);
    }
    return slot.read(buffer, size);
}

void HostDrive::write(int handle, const char* buffer, std::size_t size) {
    HostHandle& slot = slot_of(handle);
    before_operation(&slot);
    slot.write(buffer, size, current_statement);
}

char* HostDrive::chunk_room(int handle) {
    return slot_of(handle).chunk_room();
}

// The handle is released whatever fails; the first failure is reported,
// at the statement it belongs to.
void HostDrive::close(int handle) {
    HostHandle& slot = slot_of(handle);
    int failure = 0;
    unsigned statement = current_statement;
    auto step = [&](auto&& what) {
        try {
            what();
        } catch (const Failure& f) {
            if (failure == 0) {
                failure = f.number();
                statement = current_statement;
            }
        }
    };
    if (slot.read_only && !slot.has_gathered()) {
        // Closing a file only read from writes nothing: what was gathered
        // for other files may wait, unless the close fails, when it goes
        // out first, as it would have before the close. (Chunks handed to
        // a file opened for reading fail at its close as before.)
        step([&] {
            show_console_output();
            if (owing_)
                settle_owed();
        });
        if (int closing = slot.close_descriptor(); closing != 0) {
            step([&] { write_gathered_except(&slot); });
            if (failure == 0)
                failure = closing;
        }
        current_statement = statement;
        if (failure != 0)
            throw Failure(failure);
        return;
    }
    step([&] { before_operation(&slot); });
    step([&] {
        if (slot.has_gathered())
            slot.write_gathered(true);
    });
    if (slot.owes_chunk()) {
        slot.released_owing();
        owing_ = true;
    } else if (int closing = slot.close_descriptor(); failure == 0) {
        failure = closing;
    }
    current_statement = statement;
    if (failure != 0)
        throw Failure(failure);
}

// A symbolic link is removed itself, whatever it points to; of other files
// only regular ones are deleted.
void HostDrive::remove(const std::string& name) {
    remove_entry(name, false);
}

void HostDrive::remove_written(const std::string& name) {
    remove_entry(name, true);
}

void HostDrive::remove_entry(const std::string& name, bool own_only) {
    before_operation();
    const Place* resolved = nullptr;
    try {
        resolved = &resolve(name, NameUse::Delete);
    } catch (const Failure& f) {
        // A file to delete in a directory that does not exist is simply not there.
        throw Failure(f.number() == 76 ? 53 : f.number());
    }
    const Place& place = *resolved;
    std::string found;
    host::FileFacts existing;
    // A file this run opened is known by what its open found; any other
    // (a leftover, a file never opened) is looked at first.
    if (Opened* opened = opened_as(place)) {
        existing = opened->facts;
        found = opened->host_name;
    } else if (!lstat_existing(place, &existing, &found)) {
        throw Failure(53);
    }
    bool link = existing.link;
    if (!link) {
        check_regular(existing);
        check_may_replace(existing);
    }
    // Only the file this run wrote or found empty: another that took the
    // name meanwhile, or another spelling of it, may hold text to keep.
    if (own_only && (link || !is_own(existing.id)))
        throw Failure(75);
    note_written(*place.dir);
    // Removes the entry itself: a link there is never followed.
    if (host::HostError error = host_dir(place).remove(found); error != host::HostError::None)
        fail_host(error);
    const bool own = !link && is_own(existing.id);
    if (own)
        forget_own(existing.id);
    forget(*place.dir, found, link ? nullptr : &existing);
    if (own)
        place.dir->deleted[place.upper].own = true;
}

void HostDrive::rename(const std::string& from, const std::string& to) {
    before_operation();
    Place source = resolve(from, NameUse::Open);
    const Place& target = resolve(to, NameUse::Open);
    std::string source_name;
    host::FileFacts st;
    if (!lstat_existing(source, &st, &source_name))
        throw Failure(53);
    check_regular(st);
    check_may_replace(st);
    std::string target_name;
    host::FileFacts taken;
    if (lstat_existing(target, &taken, &target_name))
        throw Failure(58);
    target_name = new_spelling(target);
    std::string target_buffer;
    At old_name = at(source, source_name);
    At new_name = at(target, target_name, target_buffer);
    note_written(*source.dir);
    note_written(*target.dir);
    // link + unlink: never replaces a file that appeared meanwhile.
    if (linkat(old_name.dir_fd, old_name.name, new_name.dir_fd, new_name.name, 0) != 0)
        throw Failure(errno == EEXIST ? 58 : failure_for_errno(errno), refusal_for_errno(errno));
    if (unlinkat(old_name.dir_fd, old_name.name, 0) != 0) {
        const host::HostError error = host::last_host_error();
        unlinkat(new_name.dir_fd, new_name.name, 0);
        fail_host(error);
    }
    forget(*source.dir, source_name, nullptr);
    learn(*target.dir, target_name);
}

// Only the file systems this run wrote to go out to the disk, never the
// whole machine.
void HostDrive::write_out() {
    before_operation();
    written_.write_out();
}

void HostDrive::note_on_file(int handle, const std::string& note) {
    if (note_attribute_.empty())
        return;
    for (HostHandle& s : slots_)
        if (s.in_use() && s.handle() == handle) {
            // A file system without user attributes keeps no note.
            fsetxattr(s.fd(), note_attribute_.c_str(), note.data(), note.size(), 0);
            return;
        }
}

std::string HostDrive::note_of_file(const std::string& name) {
    if (note_attribute_.empty())
        return {};
    try {
        const Place& place = resolve(name, NameUse::Open);
        std::string found;
        host::FileFacts st;
        if (!lstat_existing(place, &st, &found) || !st.regular)
            return {};
        return note_of_entry(place, found);
    } catch (const Failure&) {
        return {};
    }
}

std::string HostDrive::note_of_entry(const Place& place, const std::string& host_name) {
    char text[256];
    ssize_t n = lgetxattr(path_of(place.dir->path, host_name, path_), note_attribute_.c_str(), text,
                          sizeof text);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

void HostDrive::keep_notes_as(const std::string& name) {
    note_attribute_ = name.empty() ? name : "user." + name;
}

// Every spelling of the name that holds bytes goes to the first free name
// of `to`, as rename() moves a file: so that a program that looks at what
// the name holds also sees what the host keeps under other spellings. The
// one the name opens holds nothing by then (the program dealt with it).
std::vector<std::string> HostDrive::move_other_spellings(const std::string& name,
                                                         const std::vector<std::string>& to) {
    std::vector<std::string> given;
    before_operation();
    const Place place = resolve(name, NameUse::Open);
    std::vector<std::string> others;
    if (DIR* d = opendir(place.dir->path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (dos_upper(n) == place.upper)
                others.push_back(n);
        }
        closedir(d);
    }
    std::sort(others.begin(), others.end());
    std::size_t next = 0;
    for (const std::string& other : others) {
        At a = at(place, other);
        struct stat o {};
        if (fstatat(a.dir_fd, a.name, &o, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(o.st_mode) ||
            o.st_size == 0)
            continue;
        for (; next < to.size(); ++next) {
            try {
                const Place target = resolve(to[next], NameUse::Open);
                std::string taken;
                host::FileFacts t;
                if (lstat_existing(target, &t, &taken))
                    continue;
                std::string target_name = new_spelling(target);
                std::string target_buffer;
                At old_name = at(place, other);
                At new_name = at(target, target_name, target_buffer);
                note_written(*place.dir);
                note_written(*target.dir);
                if (linkat(old_name.dir_fd, old_name.name, new_name.dir_fd, new_name.name, 0) != 0)
                    continue;
                if (unlinkat(old_name.dir_fd, old_name.name, 0) != 0) {
                    unlinkat(new_name.dir_fd, new_name.name, 0);
                    continue;
                }
                // The name's other spellings stay what they were: the
                // directory is looked at anew the next time.
                Dir& dir = *place.dir;
                dir.scanned = false;
                dir.names.clear();
                dir.several.clear();
                forget_opened(dir, other);
                learn(*target.dir, target_name);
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
void HostDrive::note_own(const host::FileId& id) {
    own_[next_own_++ % own_.size()] = Own{true, id};
}

// A file deleted gives its identity back to the host, which may hand it to
// another file.
void HostDrive::forget_own(const host::FileId& id) {
    for (Own& o : own_)
        if (o.known && o.id == id)
            o.known = false;
}

bool HostDrive::is_own(const host::FileId& id) const {
    for (const Own& o : own_)
        if (o.known && o.id == id)
            return true;
    return false;
}

std::string HostDrive::host_path(const std::string& name, NameUse use) {
    Place place = resolve(name, use);
    std::string found;
    host::FileFacts st;
    if (lstat_existing(place, &st, &found))
        return join(place.dir->path, found);
    return join(place.dir->path, new_spelling(place));
}

} // namespace dos
