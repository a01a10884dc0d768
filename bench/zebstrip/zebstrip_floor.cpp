// The floors for the zebstrip benchmark: the file operations of a zebstrip
// run in its step order and nothing else. For every routing line of the list
// file that carries the callsign it copies the message file into the work
// file, deletes the message file, creates it again and copies the work file
// back, then deletes the work file; at the end it writes out each file system
// it wrote to with one syncfs, deletes the list file and tries to delete the
// work file once more, as the clean-up does. It keeps no lines apart and
// drops nothing: the bytes go through unchanged.
//
// The program side reads and writes through 512-byte buffers, as zebstrip's
// channels do: a full write buffer is handed on when more bytes come, the
// rest at the close. What the system side does with that is the mode:
//
//   --strict    every 512-byte read and write is a system call of its own
//   --deferred  reads through 64 KiB buffers; full 512-byte chunks are kept
//               and written together before the next physical read and at
//               the close
//
// The system calls for each file are those zebstrip's host rules make: an
// open never waits and follows no link of the last part (O_NONBLOCK,
// O_NOFOLLOW), a file opened for reading is checked to be a regular file
// (fstat), a file to delete is looked at first (lstat), and a file created
// in place of one deleted gets its permission bits at the creation and its
// owner (fchown) and the bits umask took (fchmod) only where that changes
// something.
//
//   zebstrip_floor --strict|--deferred DRIVE_DIR CALLSIGN LIST_NAME [--lower]
//
// --lower spells the message paths in lower case, for the lower-case tree.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "list_message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kBuffer = 512;
constexpr size_t kBigRead = 64 * 1024;

bool deferred = false;

[[noreturn]] void fail(const std::string& what) {
    std::perror(what.c_str());
    std::_Exit(1);
}

// The system side of one open file.
// Buffers of a closed file serve the next one, as zebstrip's do.
struct Buffers {
    std::vector<char> ahead;  // deferred: bytes read but not yet handed out
    std::vector<char> chunks; // deferred: full chunks not yet written
};
std::vector<Buffers*> spare_buffers;

struct SystemFile {
    int fd = -1;
    Buffers* b = nullptr;
    size_t ahead_pos = 0;
    size_t ahead_len = 0;
};

std::vector<SystemFile*> open_files;

void write_all(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t done = ::write(fd, data, n);
        if (done <= 0)
            fail("write");
        data += done;
        n -= static_cast<size_t>(done);
    }
}

void flush_chunks(SystemFile& f) {
    if (!f.b->chunks.empty())
        write_all(f.fd, f.b->chunks.data(), f.b->chunks.size());
    f.b->chunks.clear();
}

// Deferred chunks go out before any physical read, so that a failure of
// theirs would come first.
void flush_all() {
    for (SystemFile* f : open_files)
        flush_chunks(*f);
}

size_t system_read(SystemFile& f, char* buf, size_t size) {
    if (!deferred) {
        ssize_t n = ::read(f.fd, buf, size);
        if (n < 0)
            fail("read");
        return static_cast<size_t>(n);
    }
    if (f.ahead_pos == f.ahead_len) {
        flush_all();
        if (f.b->ahead.size() < kBigRead)
            f.b->ahead.resize(kBigRead);
        ssize_t n = ::read(f.fd, f.b->ahead.data(), kBigRead);
        if (n < 0)
            fail("read");
        f.ahead_len = static_cast<size_t>(n);
        f.ahead_pos = 0;
    }
    size_t n = std::min(size, f.ahead_len - f.ahead_pos);
    std::memcpy(buf, f.b->ahead.data() + f.ahead_pos, n);
    f.ahead_pos += n;
    return n;
}

void system_write(SystemFile& f, const char* data, size_t n) {
    if (deferred && n == kBuffer) {
        f.b->chunks.insert(f.b->chunks.end(), data, data + n);
        return;
    }
    if (deferred) {
        f.b->chunks.insert(f.b->chunks.end(), data, data + n);
        flush_chunks(f);
        return;
    }
    write_all(f.fd, data, n);
}

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The bits umask takes from a new file's permission bits.
mode_t creation_mask = 0;

// A file by its directory, held open for the run, and its name there.
struct Name {
    int dir = -1;
    std::string name;
};

// Directories are looked up once and held open, as zebstrip's are.
int held_directory(const std::string& path) {
    static std::map<std::string, int> held;
    auto it = held.find(path);
    if (it != held.end())
        return it->second;
    int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(path);
    held.emplace(path, fd);
    return fd;
}

int open_for_reading(const Name& file) {
    int fd = ::openat(file.dir, file.name.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0)
        fail(file.name);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        fail(file.name + ": not a regular file");
    return fd;
}

// Created in place of a file deleted before, with that file's owner and mode.
int create_again(const Name& file, const struct stat& old) {
    int fd = ::openat(file.dir, file.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags,
                      old.st_mode & 0777);
    if (fd < 0)
        fail(file.name);
    static const uid_t us = geteuid();
    static const gid_t our_group = getegid();
    if ((old.st_uid != us || old.st_gid != our_group) && fchown(fd, old.st_uid, old.st_gid) != 0)
        fail(file.name + ": fchown");
    if ((old.st_mode & 0777 & creation_mask) != 0)
        fchmod(fd, old.st_mode & 0777);
    return fd;
}

void system_open(SystemFile& f, int fd) {
    f.fd = fd;
    if (spare_buffers.empty())
        spare_buffers.push_back(new Buffers);
    f.b = spare_buffers.back();
    spare_buffers.pop_back();
    open_files.push_back(&f);
}

void system_close(SystemFile& f) {
    flush_chunks(f);
    open_files.erase(std::find(open_files.begin(), open_files.end(), &f));
    ::close(f.fd);
    spare_buffers.push_back(f.b);
    f.b = nullptr;
}

// The program side: a file read through its own 512-byte buffer.
struct Reader {
    SystemFile file;
    char buf[kBuffer];
    size_t len = 0;
    size_t pos = 0;

    bool fill() {
        len = system_read(file, buf, kBuffer);
        pos = 0;
        return len > 0;
    }
    int next() {
        if (pos == len && !fill())
            return -1;
        return static_cast<unsigned char>(buf[pos++]);
    }
};

// The program side: a file written through its own 512-byte buffer; a full
// buffer goes on when more bytes come, the rest at the close.
struct Writer {
    SystemFile file;
    char buf[kBuffer];
    size_t len = 0;

    void put(const char* data, size_t n) {
        while (n > 0) {
            if (len == kBuffer) {
                system_write(file, buf, len);
                len = 0;
            }
            size_t take = std::min(n, kBuffer - len);
            std::memcpy(buf + len, data, take);
            len += take;
            data += take;
            n -= take;
        }
    }
    void close() {
        if (len > 0)
            system_write(file, buf, len);
        system_close(file);
    }
};

void copy(Reader& from, Writer& to) {
    while (from.pos < from.len || from.fill()) {
        to.put(from.buf + from.pos, from.len - from.pos);
        from.pos = from.len;
    }
}

// A file to delete is looked at first: its kind and its permission bits.
struct stat delete_file(const Name& file) {
    struct stat st {};
    if (fstatat(file.dir, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
        fail(file.name);
    if (::unlinkat(file.dir, file.name.c_str(), 0) != 0)
        fail(file.name);
    return st;
}

// The message of a routing line, in the directory held for it.
struct Message {
    Name file;
    std::string dos_path; // noted with the work file before the message is deleted
};
Message message_of(const std::string& drive, const std::string& line, bool lower) {
    std::string tail = zebbench::message_tail(line, lower);
    size_t slash = tail.rfind('/');
    Message m;
    m.file = Name{held_directory(drive + "/" + tail.substr(0, slash)), tail.substr(slash + 1)};
    m.dos_path = zebbench::dos_path_of(tail);
    return m;
}

// The work file deleted at the end of the message before, if any.
struct stat work_before {};
bool work_deleted = false;

void rewrite(const Message& m, const Name& work) {
    const Name& message = m.file;
    Writer out;
    if (work_deleted) {
        system_open(out.file, create_again(work, work_before));
    } else {
        int fd =
            ::openat(work.dir, work.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0600);
        if (fd < 0)
            fail(work.name);
        system_open(out.file, fd);
    }
    Reader in;
    system_open(in.file, open_for_reading(message));
    copy(in, out);
    out.close();
    system_close(in.file);

    Reader back;
    system_open(back.file, open_for_reading(work));
    fsetxattr(back.file.fd, "user.zebstrip.message", m.dos_path.data(), m.dos_path.size(), 0);
    struct stat old = delete_file(message);
    Writer again;
    system_open(again.file, create_again(message, old));
    copy(back, again);
    system_close(back.file);
    again.close();
    work_before = delete_file(work);
    work_deleted = true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 ||
        (std::strcmp(argv[1], "--strict") != 0 && std::strcmp(argv[1], "--deferred") != 0)) {
        std::fprintf(stderr,
                     "usage: %s --strict|--deferred DRIVE_DIR CALLSIGN LIST_NAME [--lower]\n",
                     argv[0]);
        return 2;
    }
    deferred = std::strcmp(argv[1], "--deferred") == 0;
    creation_mask = umask(0);
    umask(creation_mask);
    const std::string drive = argv[2];
    const std::string call = argv[3];
    const Name list{held_directory(drive), argv[4]};
    const bool lower = argc > 5 && std::strcmp(argv[5], "--lower") == 0;
    const Name work{held_directory(drive + "/zeb"), "zebstrip.$$$"};

    // The drive's file system is the one written to; its descriptor is
    // opened before the first write so that syncfs reports what goes wrong.
    int drive_fd = ::open(drive.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (drive_fd < 0)
        fail(drive);

    Reader scan;
    system_open(scan.file, open_for_reading(list));
    std::string line;
    for (int c = scan.next(); c >= 0;) {
        line.clear();
        while (c >= 0 && c != '\r') {
            line.push_back(static_cast<char>(c));
            c = scan.next();
        }
        if (c == '\r') {
            c = scan.next();
            if (c == '\n')
                c = scan.next();
        }
        if (line.compare(0, 2, "R:") != 0 || line.find(call) == std::string::npos)
            continue;
        rewrite(message_of(drive, line, lower), work);
    }
    system_close(scan.file);

    if (syncfs(drive_fd) != 0)
        fail("syncfs");
    ::close(drive_fd);
    ::unlinkat(list.dir, list.name.c_str(), 0);
    ::unlinkat(work.dir, work.name.c_str(), 0);
    return 0;
}
