// The floor for the zebstrip benchmark: the file operations of a zebstrip run
// and nothing else. It reads the list file through a 512-byte buffer, and for
// every routing line that carries the callsign it copies the message file
// into the work file, deletes the message file, creates it again and copies
// the work file back, all through 512-byte buffers, then deletes the work
// file; at the end it writes out the files it wrote and the directories whose
// entries it changed, deletes the list file
// and tries to delete the work file once more, as the clean-up does. It keeps
// no lines apart and drops nothing: the bytes go through unchanged.
//
//   zebstrip_floor DRIVE_DIR CALLSIGN LIST_NAME [--lower]
//
// --lower spells the message paths in lower case, for the lower-case tree.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr size_t kBuffer = 512;

[[noreturn]] void fail(const std::string& what) {
    std::perror(what.c_str());
    std::_Exit(1);
}

// A file read through its own 512-byte buffer.
struct Reader {
    int fd = -1;
    char buf[kBuffer];
    size_t len = 0;
    size_t pos = 0;

    // Reads the next 512 bytes into the buffer; false at the end of the file.
    bool fill() {
        ssize_t n = ::read(fd, buf, kBuffer);
        if (n < 0)
            fail("read");
        len = static_cast<size_t>(n);
        pos = 0;
        return n > 0;
    }
    // Next byte, or -1 at the end of the file.
    int next() {
        if (pos == len && !fill())
            return -1;
        return static_cast<unsigned char>(buf[pos++]);
    }
};

// A file written through its own 512-byte buffer.
struct Writer {
    int fd = -1;
    char buf[kBuffer];
    size_t len = 0;

    void flush() {
        if (len > 0 && ::write(fd, buf, len) != static_cast<ssize_t>(len))
            fail("write");
        len = 0;
    }
    void put(const char* data, size_t n) {
        while (n > 0) {
            size_t take = std::min(n, kBuffer - len);
            std::memcpy(buf + len, data, take);
            len += take;
            data += take;
            n -= take;
            if (len == kBuffer)
                flush();
        }
    }
};

int open_read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        fail(path);
    return fd;
}

int open_write(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        fail(path);
    return fd;
}

// Copies everything from one open file to another, 512 bytes at a time.
void copy(Reader& from, Writer& to) {
    while (from.pos < from.len || from.fill()) {
        to.put(from.buf + from.pos, from.len - from.pos);
        from.pos = from.len;
    }
}

// The message path of a routing line: the text after "#:" up to the next
// blank, zero-padded to six characters, in the directory of its last digit.
std::string message_path(const std::string& drive, const std::string& line, bool lower) {
    size_t at = line.find("#:");
    size_t start = at == std::string::npos ? 1 : at + 2;
    size_t end = line.find(' ', start);
    std::string number = line.substr(start, end == std::string::npos ? end : end - start);
    std::string padded = number.size() < 6 ? std::string(6 - number.size(), '0') + number : number;
    std::string tail = "zeb/mail/mail" + (number.empty() ? "" : number.substr(number.size() - 1)) +
                       "/M_" + padded + ".MES";
    if (lower)
        for (char& c : tail)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return drive + "/" + tail;
}

void rewrite(const std::string& message, const std::string& work) {
    Writer out;
    out.fd = open_write(work);
    Reader in;
    in.fd = open_read(message);
    copy(in, out);
    out.flush();
    ::close(out.fd);
    ::close(in.fd);

    Reader back;
    back.fd = open_read(work);
    if (::unlink(message.c_str()) != 0)
        fail(message);
    Writer again;
    again.fd = open_write(message);
    copy(back, again);
    again.flush();
    ::close(back.fd);
    ::close(again.fd);
    if (::unlink(work.c_str()) != 0)
        fail(work);
}

void write_out(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DRIVE_DIR CALLSIGN LIST_NAME [--lower]\n", argv[0]);
        return 2;
    }
    const std::string drive = argv[1];
    const std::string call = argv[2];
    const std::string list = drive + "/" + argv[3];
    const bool lower = argc > 4 && std::strcmp(argv[4], "--lower") == 0;
    const std::string work_path = drive + "/zeb/zebstrip.$$$";

    std::set<std::string> written;
    std::set<std::string> dirs = {drive, drive + "/zeb"};
    Reader scan;
    scan.fd = open_read(list);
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
        std::string message = message_path(drive, line, lower);
        rewrite(message, work_path);
        written.insert(message);
        dirs.insert(message.substr(0, message.rfind('/')));
    }
    ::close(scan.fd);

    // Write out what this run wrote, then the clean-up's two deletions.
    for (const std::string& path : written)
        write_out(path, O_RDONLY);
    for (const std::string& path : dirs)
        write_out(path, O_RDONLY | O_DIRECTORY);
    ::unlink(list.c_str());
    ::unlink(work_path.c_str());
    return 0;
}
