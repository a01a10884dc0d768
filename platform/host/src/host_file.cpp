/*
 * Reaches files through held directory descriptors instead of full paths, so renaming a parent
 * does not lead a later call astray. Directory::working or at_path gives the starting point, below
 * walks down from it, and File::open_existing or create_new opens a name there. A descriptor of -1
 * stands for not open, and a Directory in that state carries the error that below, remove and the
 * opens hand back. An open descriptor has one owner: moving takes it out of the source, and the
 * destructor closes it. Errors come from errno, so they are read before the next host call.
 */
#include "host/host_file.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace host {

namespace {

// Never follow the last part, never wait, never take a terminal.
constexpr int kSafeFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

FileFacts facts_from(const struct stat& st) {
    // Asked for once, at the first call, and kept for the rest of the run.
    static const uid_t kOurUid = geteuid();
    FileFacts f;
    f.id = FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    f.regular = S_ISREG(st.st_mode);
    f.directory = S_ISDIR(st.st_mode);
    f.link = S_ISLNK(st.st_mode);
    // The mask drops the set-id and sticky bits: mode 04755 gives 0755.
    f.permissions = static_cast<unsigned>(st.st_mode & 0777);
    f.ours = st.st_uid == kOurUid;
    f.owner = static_cast<std::uint64_t>(st.st_uid);
    f.group = static_cast<std::uint64_t>(st.st_gid);
    f.links = static_cast<std::uint64_t>(st.st_nlink);
    f.size = static_cast<std::int64_t>(st.st_size);
    return f;
}

int access_flags(Access access) {
    switch (access) {
    case Access::Read:
        return O_RDONLY;
    case Access::Write:
        return O_WRONLY;
    case Access::ReadWrite:
        break;
    }
    return O_RDWR;
}

// Starts the open again when a signal interrupted it. mode counts only when flags create a file.
int retrying_openat(int dir, const char* name, int flags, mode_t mode) {
    int fd;
    do {
        fd = openat(dir, name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// What a refused open met, where the host's answer says it.
void note_refusal(int err, FileFacts* learned) {
    if (learned == nullptr)
        return;
    *learned = FileFacts{};
    learned->link = err == ELOOP; // the last part is never followed
    // EISDIR comes from opening a directory for writing. Opened for reading, a directory gets as
    // far as checked, which refuses it there.
    learned->directory = err == EISDIR;
}

// Only a regular file stays open. O_NONBLOCK stays set: reads and writes of
// a regular file never wait anyway, so clearing it would only cost calls.
int checked(int fd, HostError& error, FileFacts* learned) {
    // Takes over fd: a refusal closes it and gives -1, which makes a File that is not open. fstat
    // asks the open file itself, so a name that changed since the open makes no difference.
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        // Read before close, which may set errno anew.
        error = last_host_error();
        close(fd);
        return -1;
    }
    // Filled before the test below, so that a refused caller still learns it met a directory.
    if (learned != nullptr)
        *learned = facts_from(st);
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? HostError::AccessDenied : HostError::NoDevice;
        close(fd);
        return -1;
    }
    error = HostError::None;
    return fd;
}

// The bits that umask takes from a new file's permission bits, learned once.
mode_t creation_mask() {
    static const mode_t kMask = [] {
        // umask can only be read by setting it, so it is set to 0 and put back at once.
        mode_t m = umask(0);
        umask(m);
        return m;
    }();
    return kMask;
}

} // namespace

Directory Directory::working() {
    // O_PATH needs no read permission on the directory. Such a descriptor serves as a base for the
    // *at calls but cannot be listed.
    int fd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    return Directory(fd, fd < 0 ? last_host_error() : HostError::None);
}

Directory Directory::at_path(const std::string& path) {
    // An empty path means the working directory, where open itself would fail with ENOENT.
    int fd = open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return Directory(fd, fd < 0 ? last_host_error() : HostError::None);
}

Directory::~Directory() {
    if (fd_ >= 0)
        ::close(fd_);
}

Directory::Directory(Directory&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

Directory& Directory::operator=(Directory&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        // The source is left with -1, so that its destructor does not close the descriptor that
        // now belongs here.
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
    }
    return *this;
}

Directory Directory::below(const std::string& name) const {
    // The error is passed on, so a chain of below calls ends with that of the first step that
    // failed.
    if (fd_ < 0)
        return Directory(-1, error_);
    int fd = openat(fd_, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        return Directory(fd, HostError::None);
    // Something that is there but no directory makes the path lead nowhere.
    HostError error =
        errno == ENOENT || errno == ENOTDIR ? HostError::NotDirectory : last_host_error();
    // A missing entry and one that is no directory both give NotDirectory; a refused permission
    // stays AccessDenied.
    return Directory(-1, error);
}

SpellingChoice Directory::spelling_of(std::string_view wanted) const {
    SpellingChoice choice(wanted);
    if (fd_ < 0)
        return choice;
    // The held O_PATH descriptor cannot be listed, so "." is opened anew for reading. That also
    // gives each call its own listing position, starting at the first entry.
    int listing = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return choice;
    // On success the DIR owns listing and closedir closes it; only after a failure is it still
    // ours to close.
    DIR* d = fdopendir(listing);
    if (d == nullptr) {
        ::close(listing);
        return choice;
    }
    while (dirent* e = readdir(d)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..")
            choice.offer(n);
    }
    closedir(d);
    return choice;
}

bool Directory::facts_of(const std::string& name, FileFacts& facts, HostError& error,
                         bool follow_link) const {
    if (fd_ < 0) {
        error = error_;
        return false;
    }
    struct stat st {};
    // Without following, a link whose target is gone still has facts; with following it gives
    // NotFound.
    if (fstatat(fd_, name.c_str(), &st, follow_link ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        error = last_host_error();
        return false;
    }
    facts = facts_from(st);
    error = HostError::None;
    return true;
}

namespace {

// The entry, not followed, is still the file expected (nothing expected:
// whatever it is).
HostError still_names(int dir_fd, const std::string& name, const FileId* expected) {
    if (expected == nullptr)
        return HostError::None;
    struct stat st {};
    if (fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return last_host_error();
    // The identity is device and inode number, so a different file put under the same name gives
    // Changed, whatever its contents.
    return facts_from(st).id == *expected ? HostError::None : HostError::Changed;
}

} // namespace

HostError Directory::remove(const std::string& name, const FileId* expected) const {
    if (fd_ < 0)
        return error_;
    if (HostError e = still_names(fd_, name, expected); e != HostError::None)
        return e;
    // Flags 0 remove no directory: unlinkat refuses one, even when it is empty.
    return unlinkat(fd_, name.c_str(), 0) == 0 ? HostError::None : last_host_error();
}

// renameat2 never replaces an entry with RENAME_NOREPLACE; a file system
// without it gets a second name, then the first one gone (linkat never
// replaces one either).
HostError Directory::rename_to(const std::string& name, const Directory& to,
                               const std::string& new_name, const FileId* expected) const {
    // With neither directory open, the source's error is the one reported.
    if (fd_ < 0 || to.fd_ < 0)
        return fd_ < 0 ? error_ : to.error_;
    if (HostError e = still_names(fd_, name, expected); e != HostError::None)
        return e;
    if (renameat2(fd_, name.c_str(), to.fd_, new_name.c_str(), RENAME_NOREPLACE) == 0)
        return HostError::None;
    // Only these two codes say that the flag or the call is not supported. Any other is the real
    // answer, such as EEXIST for a name already taken.
    if (errno != EINVAL && errno != ENOSYS)
        return last_host_error();
    // For a moment the file has both names. Flags 0 link a symbolic link itself, not its target.
    if (linkat(fd_, name.c_str(), to.fd_, new_name.c_str(), 0) != 0)
        return last_host_error();
    if (unlinkat(fd_, name.c_str(), 0) != 0) {
        // Kept before the undo below, whose own unlinkat may change errno. The undo takes the new
        // name away again, so that a failed rename leaves the old name.
        const HostError error = last_host_error();
        unlinkat(to.fd_, new_name.c_str(), 0);
        return error;
    }
    return HostError::None;
}

File::~File() {
    if (fd_ >= 0)
        ::close(fd_);
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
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
    // follow_link lifts O_NOFOLLOW alone; the open still does not wait or take a terminal.
    const int flags = access_flags(access) | (follow_link ? kSafeFlags & ~O_NOFOLLOW : kSafeFlags);
    int fd = retrying_openat(dir.fd_, name.c_str(), flags, 0);
    if (fd < 0) {
        // note_refusal makes no host call, so errno still holds the open's error for the line
        // after it.
        note_refusal(errno, learned);
        error = last_host_error();
        return File();
    }
    return File(checked(fd, error, learned));
}

File File::create_new(const Directory& dir, const std::string& name, Access access,
                      unsigned permissions, HostError& error, FileFacts* learned) {
    if (dir.fd_ < 0) {
        error = dir.error_;
        return File();
    }
    // O_EXCL makes the test for the name and the creation one step; a symbolic link there, even
    // one leading nowhere, counts as taken.
    int fd =
        retrying_openat(dir.fd_, name.c_str(), access_flags(access) | O_CREAT | O_EXCL | kSafeFlags,
                        static_cast<mode_t>(permissions & 0777));
    if (fd < 0) {
        note_refusal(errno, learned);
        error = last_host_error();
        return File();
    }
    // Where the umask took bits off, the file gets exactly those asked for.
    const mode_t wanted = static_cast<mode_t>(permissions & 0777);
    // Asked for 0666 under a umask of 022, the file starts as 0644 and is set to 0666 here; 0600
    // loses no bits and saves the call.
    if ((wanted & creation_mask()) != 0)
        fchmod(fd, wanted);
    // What O_EXCL created is a new regular file: it is looked at only for a
    // caller that wants its facts.
    if (learned == nullptr) {
        error = HostError::None;
        return File(fd);
    }
    // Looked at after fchmod, so learned shows the permissions as they ended up.
    return File(checked(fd, error, learned));
}

bool File::facts(FileFacts& facts, HostError& error) const {
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0) {
        // Without a descriptor no host call was made, so errno would say nothing about this file.
        error = fd_ < 0 ? HostError::Other : last_host_error();
        return false;
    }
    facts = facts_from(st);
    error = HostError::None;
    return true;
}

long File::read(void* buffer, std::size_t size) {
    ssize_t n;
    // Only an interrupted call is repeated. Fewer bytes than size, or 0 at the end of the file,
    // are handed back as they are.
    do {
        n = ::read(fd_, buffer, size);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

long File::write(const void* buffer, std::size_t size) {
    ssize_t n;
    // The count may be below size, as on a disk that fills up; writing the rest is left to the
    // caller.
    do {
        n = ::write(fd_, buffer, size);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

std::int64_t File::position() const {
    return static_cast<std::int64_t>(lseek(fd_, 0, SEEK_CUR));
}

bool File::move_to(std::int64_t position) {
    // A position past the end is allowed and does not lengthen the file until something is written
    // there.
    return lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool File::move_by(std::int64_t offset) {
    // A negative offset moves back; one that would lead before the start fails and leaves the
    // position alone.
    return lseek(fd_, static_cast<off_t>(offset), SEEK_CUR) >= 0;
}

bool File::cut_at(std::int64_t size) {
    // A size beyond the end lengthens the file with zero bytes. The position stays where it was,
    // even past a new, earlier end.
    return ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool File::set_permissions(unsigned permissions) {
    return fchmod(fd_, static_cast<mode_t>(permissions & 0777)) == 0;
}

File File::pin() const {
    // The duplicate shares its position with the original, so a read through one moves both.
    // Starting at 3 keeps it off the numbers of the standard streams.
    return File(fd_ < 0 ? -1 : fcntl(fd_, F_DUPFD_CLOEXEC, 3));
}

HostError File::close() {
    if (fd_ < 0)
        return HostError::None;
    // fd_ is -1 before the result is known, so neither a second close nor the destructor can hit a
    // number that another file has taken since.
    const int result = ::close(std::exchange(fd_, -1));
    // An interrupted close has closed the file all the same.
    return result == 0 || errno == EINTR ? HostError::None : last_host_error();
}

} // namespace host
