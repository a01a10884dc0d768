// A small reading of the text-line rules, written apart from the program's
// buffered reader so that fuzz targets can compare the two: the data ends at
// the first Ctrl-Z, a CR ends a line unless it follows an LF, an LF right
// after a line-ending CR belongs to that line end, NUL bytes are left out,
// and the end of the data ends the last line.
#pragma once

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

// Lines as the program writes them: each followed by CR LF.
inline std::string reference_written(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

} // namespace zebfuzz
