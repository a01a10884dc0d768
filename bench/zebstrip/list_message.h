// The message a list line names, for the floors of the zebstrip benchmark:
// the text after "#:" up to the next blank, zero-padded to six characters,
// in the mail directory of its last digit.
#ifndef BENCH_ZEBSTRIP_LIST_MESSAGE_H
#define BENCH_ZEBSTRIP_LIST_MESSAGE_H

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace zebbench {

// "zeb/mail/mail5/M_012345.MES" for a line with "#:12345" (in lower case
// when lower is set).
inline std::string message_tail(std::string_view line, bool lower) {
    std::size_t at = line.find("#:");
    std::size_t start = at == std::string_view::npos ? 1 : at + 2;
    std::size_t end = line.find(' ', start);
    std::string number(line.substr(start, end == std::string_view::npos ? end : end - start));
    std::string padded = number.size() < 6 ? std::string(6 - number.size(), '0') + number : number;
    std::string tail = "zeb/mail/mail" + (number.empty() ? "" : number.substr(number.size() - 1)) +
                       "/M_" + padded + ".MES";
    if (lower)
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail;
}

// The DOS path zebstrip notes with the work file: "\zeb\mail\mail5\M_012345.MES".
inline std::string dos_path_of(const std::string& tail) {
    std::string path = "\\" + tail;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

} // namespace zebbench

#endif
