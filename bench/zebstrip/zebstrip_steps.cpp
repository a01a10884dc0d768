// The floor of the rewrite's steps for the zebstrip benchmark: the steps a
// message's rewrite requires, in their order, each one system call, with the
// real routing-header cut and text-line rules in between and nothing else.
// Per message, 15 calls:
//
//   create the work file; open the message; fstat it (its size and mode);
//   read it; write the work file; close both; open the work file; delete
//   the message; create it anew with its old mode; read the work file;
//   write the message; close both; delete the work file.
//
// A read asks for the size the file has (the fstat's, or what was written
// to the work file), so one read brings the whole file and the end needs no
// confirming read. Names are relative to directories held open for the run.
// At the end: one syncfs on the drive's file system, the deletion of the
// list file and one more try at the work file.
//
//   zebstrip_steps [--no-lines] [--add=WHAT,...] DRIVE_DIR CALLSIGN LIST_NAME [--lower]
//
// --no-lines copies the bytes unchanged instead of cutting the lines.
// --add puts back calls zebstrip makes beyond these steps, to price each:
//   confirm  a read that confirms the end of each file read, and the
//            write split in two around it, as zebstrip's file layer made
//            it when it wrote what it gathered before every such read
//   identity an fstat of the work file when it is created (its identity)
//   fstat    an fstat of the work file opened for reading
//   lstat    an lstat of the message and of the work file before each deletion
//   note     the note on the work file (an extended attribute)
//   now      identity, fstat and note: the 18 calls zebstrip makes now
//   notefile the note kept instead in a file held open for the run,
//            written before the message's deletion and cleared after the
//            work file's (two pwrites): the cheapest other place for it
//   all      confirm, fstat, lstat and note: the 23 calls zebstrip made
//            before the checks of its opens served its later steps

#include "list_message.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr std::size_t kChunk = 512;

bool line_work = true;
bool add_confirm = false;
bool add_identity = false;
bool add_fstat = false;
bool add_lstat = false;
bool add_note = false;
bool add_note_file = false;
int note_file = -1;

[[noreturn]] void fail(const std::string& what) {
    std::perror(what.c_str());
    std::_Exit(1);
}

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

void write_all(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t done = ::write(fd, data, n);
        if (done <= 0)
            fail("write");
        data += done;
        n -= static_cast<std::size_t>(done);
    }
}

// Reads size bytes (fewer at an earlier end); a short count is read again.
void read_known_size(int fd, std::string& into, std::size_t size) {
    into.resize(size);
    std::size_t have = 0;
    do {
        ssize_t n = ::read(fd, into.data() + have, size - have);
        if (n < 0)
            fail("read");
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    } while (have < size);
    into.resize(have);
}

// With --add=confirm: the full chunks go out before the confirming read,
// the rest after it, as zebstrip's file layer does.
void confirm_end(int read_fd, int write_fd, const std::string& out, std::size_t& written) {
    written = out.size() / kChunk * kChunk;
    write_all(write_fd, out.data(), written);
    char byte;
    if (::read(read_fd, &byte, 1) != 0)
        fail("confirming read");
}

// The text-line rules over a whole file: the data ends at the first Ctrl-Z;
// a CR ends a line unless it comes right after an LF of the line; an LF
// right after a line-ending CR belongs to the line end; NUL bytes are left
// out; the end of the data ends the last line. Each line is handed to f as
// a view that stays valid until the call returns.
template <class F> void for_each_line(std::string_view data, F&& f) {
    if (const void* z = std::memchr(data.data(), '\x1a', data.size()))
        data = data.substr(0, static_cast<std::size_t>(static_cast<const char*>(z) - data.data()));
    if (std::memchr(data.data(), '\0', data.size()) != nullptr) {
        // Rare: lines with NULs left out are put together one by one.
        static std::vector<std::string> lines;
        lines.clear();
        std::size_t i = 0;
        while (i < data.size()) {
            std::string& line = lines.emplace_back();
            char previous = 0;
            while (i < data.size()) {
                char c = data[i++];
                if (c == '\r' && previous != '\n') {
                    if (i < data.size() && data[i] == '\n')
                        ++i;
                    break;
                }
                if (c != '\0') {
                    line += c;
                    previous = c;
                }
            }
        }
        for (const std::string& line : lines)
            f(std::string_view(line));
        return;
    }
    const char* p = data.data();
    const char* end = p + data.size();
    while (p < end) {
        const char* from = p;
        const char* cr;
        while (true) {
            cr = static_cast<const char*>(
                std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
            if (cr == nullptr || cr == p || cr[-1] != '\n')
                break;
            from = cr + 1; // a CR right after an LF is an ordinary character
        }
        if (cr == nullptr) {
            f(std::string_view(p, static_cast<std::size_t>(end - p)));
            return;
        }
        f(std::string_view(p, static_cast<std::size_t>(cr - p)));
        p = cr + 1;
        if (p < end && *p == '\n')
            ++p;
    }
}

void put_line(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n", 2);
}

bool is_routing_line(std::string_view line) {
    return line.size() >= 2 && line[0] == 'R' && line[1] == ':';
}

// The cut: the first line stays, of the first run of routing lines after it
// only the last, written before the line that ends the run; later routing
// lines go.
void strip(std::string_view text, std::string& out) {
    out.clear();
    if (!line_work) {
        out.assign(text);
        return;
    }
    bool first = true;
    bool collecting = true;
    std::string_view held;
    for_each_line(text, [&](std::string_view line) {
        if (first) {
            first = false;
            put_line(out, line);
        } else if (!is_routing_line(line)) {
            if (!held.empty()) {
                put_line(out, held);
                held = {};
                collecting = false;
            }
            put_line(out, line);
        } else if (collecting) {
            held = line;
        }
    });
}

// Copying back reads the work file by the same rules and writes every line.
void copy_lines(std::string_view text, std::string& out) {
    out.clear();
    if (!line_work) {
        out.assign(text);
        return;
    }
    for_each_line(text, [&](std::string_view line) { put_line(out, line); });
}

void look_before_deleting(int dir, const char* name) {
    struct stat st {};
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        fail(name);
}

const char kWorkName[] = "zebstrip.$$$";

void rewrite(int dir, const std::string& name, const std::string& dos_path, int work_dir) {
    static std::string text, out, back, again;
    std::size_t written = 0;

    int work = ::openat(work_dir, kWorkName, O_WRONLY | O_CREAT | O_TRUNC | kOpenFlags, 0600);
    if (work < 0)
        fail(kWorkName);
    if (add_identity) {
        struct stat ws {};
        if (fstat(work, &ws) != 0)
            fail(kWorkName);
    }
    int message = ::openat(dir, name.c_str(), O_RDONLY | kOpenFlags);
    if (message < 0)
        fail(name);
    struct stat st {};
    if (fstat(message, &st) != 0)
        fail(name);
    read_known_size(message, text, static_cast<std::size_t>(st.st_size));
    strip(text, out);
    if (add_confirm)
        confirm_end(message, work, out, written);
    write_all(work, out.data() + written, out.size() - written);
    ::close(work);
    ::close(message);

    int from = ::openat(work_dir, kWorkName, O_RDONLY | kOpenFlags);
    if (from < 0)
        fail(kWorkName);
    if (add_fstat) {
        struct stat ws {};
        if (fstat(from, &ws) != 0)
            fail(kWorkName);
    }
    if (add_note)
        fsetxattr(from, "user.zebstrip.message", dos_path.data(), dos_path.size(), 0);
    if (add_note_file && ::pwrite(note_file, dos_path.data(), dos_path.size(), 0) !=
                             static_cast<ssize_t>(dos_path.size()))
        fail("note file");
    if (add_lstat)
        look_before_deleting(dir, name.c_str());
    if (::unlinkat(dir, name.c_str(), 0) != 0)
        fail(name);
    int to =
        ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, st.st_mode & 07777);
    if (to < 0)
        fail(name);
    read_known_size(from, back, out.size());
    copy_lines(back, again);
    written = 0;
    if (add_confirm)
        confirm_end(from, to, again, written);
    write_all(to, again.data() + written, again.size() - written);
    ::close(from);
    ::close(to);
    if (add_lstat)
        look_before_deleting(work_dir, kWorkName);
    if (::unlinkat(work_dir, kWorkName, 0) != 0)
        fail(kWorkName);
    // Cleared: a work file found after a run that died before the next
    // message's deletion is no message's new text.
    if (add_note_file && ::pwrite(note_file, "", 1, 0) != 1)
        fail("note file");
}

bool take_option(const char* arg) {
    if (std::strcmp(arg, "--no-lines") == 0) {
        line_work = false;
        return true;
    }
    if (std::strncmp(arg, "--add=", 6) != 0)
        return false;
    std::string what = std::string(arg + 6) + ",";
    for (std::size_t at = 0, comma; (comma = what.find(',', at)) != std::string::npos;
         at = comma + 1) {
        std::string one = what.substr(at, comma - at);
        const bool all = one == "all";
        const bool now = one == "now";
        if (all || one == "confirm")
            add_confirm = true;
        if (now || one == "identity")
            add_identity = true;
        if (all || now || one == "fstat")
            add_fstat = true;
        if (all || one == "lstat")
            add_lstat = true;
        if (all || now || one == "note")
            add_note = true;
        if (one == "notefile")
            add_note_file = true;
        if (!all && !now && one != "confirm" && one != "identity" && one != "fstat" &&
            one != "lstat" && one != "note" && one != "notefile")
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int arg = 1;
    while (arg < argc && std::strncmp(argv[arg], "--", 2) == 0 && take_option(argv[arg]))
        ++arg;
    if (argc - arg < 3) {
        std::fprintf(stderr,
                     "usage: %s [--no-lines] "
                     "[--add=confirm,identity,fstat,lstat,note,notefile|now|all] DRIVE_DIR "
                     "CALLSIGN LIST_NAME [--lower]\n",
                     argv[0]);
        return 2;
    }
    const std::string drive = argv[arg];
    const std::string call = argv[arg + 1];
    const char* list_name = argv[arg + 2];
    const bool lower = argc > arg + 3 && std::strcmp(argv[arg + 3], "--lower") == 0;
    const int root = held_directory(drive);
    const int work_dir = held_directory(drive + "/zeb");

    // Opened before the first write, so that syncfs reports what goes wrong.
    int drive_fd = ::open(drive.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (drive_fd < 0)
        fail(drive);

    const char kNoteName[] = "zebstrip.not";
    if (add_note_file) {
        note_file = ::openat(work_dir, kNoteName, O_RDWR | O_CREAT | O_TRUNC | kOpenFlags, 0600);
        if (note_file < 0)
            fail(kNoteName);
    }

    int list = ::openat(root, list_name, O_RDONLY | kOpenFlags);
    struct stat st {};
    if (list < 0 || fstat(list, &st) != 0)
        fail(list_name);
    std::string lines;
    read_known_size(list, lines, static_cast<std::size_t>(st.st_size));
    for_each_line(lines, [&](std::string_view line) {
        if (!is_routing_line(line) || line.find(call) == std::string_view::npos)
            return;
        std::string tail = zebbench::message_tail(line, lower);
        std::size_t slash = tail.rfind('/');
        rewrite(held_directory(drive + "/" + tail.substr(0, slash)), tail.substr(slash + 1),
                add_note || add_note_file ? zebbench::dos_path_of(tail) : std::string(), work_dir);
    });
    ::close(list);

    if (syncfs(drive_fd) != 0)
        fail("syncfs");
    ::close(drive_fd);
    ::unlinkat(root, list_name, 0);
    ::unlinkat(work_dir, kWorkName, 0);
    if (add_note_file) {
        ::close(note_file);
        ::unlinkat(work_dir, kNoteName, 0);
    }
    return 0;
}
