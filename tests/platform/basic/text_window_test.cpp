// Input channels read their 512-byte buffers one behind the other into a
// window, so that a line over buffer edges is shown whole where it lies.
// Whatever the window does (a line begun in it, moved to its front when it
// is full, put together apart when it outgrows it or meets a NUL), the lines
// are those of the rules, and every read is made where a reader with one
// 512-byte buffer makes it: only when a byte is wanted and the buffer is
// used up.
#include "basic/strings.h"
#include "basic/text_channels.h"
#include "dos/failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
constexpr std::size_t kBuffer = basic::TextChannels::kBufferSize;
constexpr std::size_t kWindow = basic::TextChannels::kWindow;

// Files in memory; a read brings at most piece bytes (0: all asked for).
class PieceFiles : public dos::FileServices {
  public:
    explicit PieceFiles(std::size_t piece) : piece_(piece) {}
    std::map<std::string, std::string> files;
    std::size_t reads = 0;
    std::vector<std::size_t> asked; // the size of every read

    int open_read(const std::string& name) override {
        if (files.count(name) == 0)
            throw dos::Failure(53);
        open_[next_] = {name, 0};
        return next_++;
    }
    int open_write(const std::string& name) override {
        files[name].clear();
        open_[next_] = {name, 0};
        return next_++;
    }
    std::size_t read(int handle, char* buffer, std::size_t size) override {
        ++reads;
        asked.push_back(size);
        auto& [name, at] = open_.at(handle);
        const std::string& bytes = files.at(name);
        std::size_t n = std::min(size, bytes.size() - at);
        if (piece_ != 0)
            n = std::min(n, piece_);
        bytes.copy(buffer, n, at);
        at += n;
        return n;
    }
    void write(int handle, const char* buffer, std::size_t size) override {
        files.at(open_.at(handle).first).append(buffer, size);
    }
    void close(int handle) override { open_.erase(handle); }
    void remove(const std::string& name) override { files.erase(name); }
    void rename(const std::string&, const std::string&) override {}
    void write_out() override {}

  private:
    std::size_t piece_;
    std::map<int, std::pair<std::string, std::size_t>> open_;
    int next_ = 1;
};

// The rules byte by byte, with one 512-byte buffer refilled only when a
// byte is wanted: the lines, and how many reads were made when each step of
// the scan (at_end, read_line, in turn, up to the last at_end) returned.
struct Scan {
    Lines lines;
    std::vector<std::size_t> reads;
    bool operator==(const Scan&) const = default;
};
Scan by_the_rules(const std::string& file, std::size_t piece) {
    Scan scan;
    std::size_t offset = 0, reads = 0, at = 0;
    bool ended = false;
    std::string buffer;
    auto has_byte = [&] {
        if (at < buffer.size() || ended)
            return at < buffer.size();
        ++reads;
        std::size_t n = std::min(kBuffer, file.size() - offset);
        if (piece != 0)
            n = std::min(n, piece);
        buffer = file.substr(offset, n);
        offset += n;
        at = 0;
        std::size_t z = buffer.find('\x1a');
        ended = n == 0 || z != std::string::npos;
        buffer.resize(std::min(z, buffer.size()));
        return !buffer.empty();
    };
    while (true) {
        bool end = !has_byte();
        scan.reads.push_back(reads);
        if (end)
            return scan;
        std::string line;
        while (has_byte()) {
            char c = buffer[at++];
            if (c == '\r' && (line.empty() || line.back() != '\n')) {
                if (has_byte() && buffer[at] == '\n')
                    ++at;
                break;
            }
            if (c != '\0')
                line.push_back(c);
        }
        scan.lines.push_back(line);
        scan.reads.push_back(reads);
    }
}

Scan by_the_channel(PieceFiles& files, const std::string& name) {
    basic::TextChannels ch(files);
    ch.open_input(1, name);
    files.reads = 0;
    Scan scan;
    while (true) {
        bool end = ch.at_end(1);
        scan.reads.push_back(files.reads);
        if (end)
            break;
        scan.lines.emplace_back(ch.read_line(1));
        scan.reads.push_back(files.reads);
    }
    ch.close(1);
    return scan;
}

std::string lines_of(std::initializer_list<std::size_t> lengths, const char* end = "\r\n") {
    std::string bytes;
    char c = 'a';
    for (std::size_t n : lengths) {
        bytes += std::string(n, c) + end;
        c = c == 'z' ? 'a' : static_cast<char>(c + 1);
    }
    return bytes;
}

TEST(TextWindow, LinesAndReadsAreThoseOfOneBufferWhateverTheWindowDoes) {
    std::string many; // lines of every length up to 700, over many buffer edges
    for (std::size_t n = 0; n < 700; n += 7)
        many += lines_of({n, n / 3});
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"many lines over buffer edges, the window moving to its front", many},
        {"a line that just fits behind a buffer in the window",
         lines_of({100, kWindow - kBuffer, 5})},
        {"a line one byte longer: put together apart", lines_of({100, kWindow - kBuffer + 1, 5})},
        {"lines longer than the window", lines_of({3 * kWindow, 1, 2 * kWindow + 17, 3})},
        {"a NUL in a later buffer of a line begun in the window",
         std::string(600, 'n') + '\0' + std::string(700, 'm') + "\r\nafter\r\n"},
        {"an LF at a buffer's end, the CR after it ordinary",
         std::string(511, 'l') + "\n\rstill\r\nnext\r\n"},
        {"a CR at a buffer's end, its LF in the next", lines_of({510, 511, 1022, 1023})},
        {"lone CRs and LFs over buffer edges",
         lines_of({300, 511, 700, 1200}, "\r") + lines_of({400, 900}, "\n") + "\r"},
        {"a Ctrl-Z in a line over a buffer edge", std::string(900, 'q') + "\x1a" + "not data\r\n"},
        {"the last line without a line end over a buffer edge", lines_of({500}) + "tail tail"},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {0, 1, 13, 200, 511}) {
            PieceFiles files(piece);
            files.files["\\IN.TXT"] = c.bytes;
            EXPECT_EQ(by_the_channel(files, "\\IN.TXT"), by_the_rules(c.bytes, piece))
                << c.what << ", reads of at most " << piece << " bytes";
            for (std::size_t size : files.asked)
                ASSERT_EQ(size, kBuffer) << c.what;
        }
    }
}

// The line's start lies in the window; where a line grows past the text
// memory it is failure 14, whether it was begun in the window or not.
TEST(TextWindow, LineOverTheTextMemoryIsFailure14FromTheWindowToo) {
    for (std::size_t before : {0u, 300u}) {
        PieceFiles files(0);
        const std::string first = before != 0 ? std::string(before, 'b') + "\r\n" : "";
        files.files["\\IN.TXT"] = first + std::string(40000, 'x');
        basic::TextChannels ch(files);
        ch.open_input(1, "\\IN.TXT");
        if (before != 0) {
            EXPECT_EQ(ch.read_line(1), std::string(before, 'b'));
        }
        try {
            ch.read_line(1);
            ADD_FAILURE() << "no failure 14 after " << before << " bytes";
        } catch (const dos::Failure& f) {
            EXPECT_EQ(f.number(), 14);
            // Read no further than the buffer that made the line too long.
            EXPECT_EQ(files.reads, (first.size() + basic::kLongestText) / kBuffer + 1);
        }
    }
}

} // namespace
