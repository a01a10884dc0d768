// A small reading of the text-line rules, written apart from the program's
// buffered reader so that fuzz targets can compare the two: the data ends at
// the first Ctrl-Z, a CR ends a line unless it follows an LF, an LF right
// after a line-ending CR belongs to that line end, NUL bytes are left out,
// and the end of the data ends the last line. It also counts the reads a
// reader with one buffer of 512 bytes makes, and when.
#ifndef FUZZ_REFERENCE_LINES_H
#define FUZZ_REFERENCE_LINES_H

#include <algorithm>
#include <string>
#include <vector>

namespace zebfuzz {

inline std::vector<std::string> reference_lines(const std::string& file) {
    std::string data = file.substr(0, file.find('\x1a'));
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < data.size()) {
        std::string line;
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
        lines.push_back(line);
    }
    return lines;
}

// The reads a scan of the file makes (at_end, then read_line, in turn, up to
// the at_end that finds the end) when the file is read through one buffer
// of 512 bytes, refilled only when a byte is wanted and the buffer is used
// up, and each read brings at most piece bytes (0: as many as asked for):
// for every step, how many reads were made when it returned. Nothing is
// read once a read brought nothing or brought a Ctrl-Z.
inline std::vector<std::size_t> reference_reads(const std::string& file, std::size_t piece) {
    std::vector<std::size_t> steps;
    std::size_t offset = 0;
    std::size_t reads = 0;
    bool ended = false;
    std::string buffer;
    std::size_t at = 0;
    auto has_byte = [&] {
        if (at < buffer.size())
            return true;
        if (ended)
            return false;
        ++reads;
        std::size_t n = std::min<std::size_t>(512, file.size() - offset);
        if (piece != 0)
            n = std::min(n, piece);
        buffer = file.substr(offset, n);
        offset += n;
        at = 0;
        std::size_t z = buffer.find('\x1a');
        if (n == 0 || z != std::string::npos) {
            ended = true;
            buffer.resize(std::min(z, buffer.size()));
        }
        return !buffer.empty();
    };
    while (true) {
        bool at_end = !has_byte();
        steps.push_back(reads);
        if (at_end)
            return steps;
        char previous = 0;
        while (has_byte()) {
            char c = buffer[at++];
            if (c == '\r' && previous != '\n') {
                if (has_byte() && buffer[at] == '\n')
                    ++at;
                break;
            }
            if (c != '\0')
                previous = c;
        }
        steps.push_back(reads);
    }
}

// Lines as the program writes them: each followed by CR LF.
inline std::string reference_written(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

} // namespace zebfuzz

#endif
