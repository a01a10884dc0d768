#ifndef BASIC_STRINGS_H
#define BASIC_STRINGS_H

// String functions with positions counted from 1, 0 meaning "not found":
// INSTR and MID$, and the longest string the runtime holds.

#include <string>
#include <string_view>

namespace basic {

// Position of the first occurrence of what in text at or after start, or 0.
// An empty what is found at start when start lies within text.
inline int instr(int start, std::string_view text, std::string_view what) {
    if (start < 1 || static_cast<std::size_t>(start) > text.size())
        return 0;
    std::size_t at = text.find(what, static_cast<std::size_t>(start - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The length characters of text from position start (fewer at its end).
inline std::string mid(std::string_view text, int start, int length) {
    if (start < 1 || static_cast<std::size_t>(start) > text.size() || length <= 0)
        return {};
    return std::string(
        text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

// Text from position start to its end.
inline std::string mid(std::string_view text, int start) {
    if (start < 1 || static_cast<std::size_t>(start) > text.size())
        return {};
    return std::string(text.substr(static_cast<std::size_t>(start - 1)));
}

// The longest string the runtime holds; a longer one is failure 14.
constexpr std::size_t kLongestText = 32767;

} // namespace basic

#endif
