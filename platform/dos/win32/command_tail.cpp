#include "dos/command_tail.h"

#include <windows.h>

namespace dos {

namespace {

// The program's name ends the way Windows reads it from a command line: in
// quotes up to the closing quote, else at the first blank or tab.
std::wstring_view after_program_name(std::wstring_view line) {
    std::size_t end = 0;
    if (!line.empty() && line.front() == L'"') {
        end = line.find(L'"', 1);
        end = end == std::wstring_view::npos ? line.size() : end + 1;
    } else {
        end = line.find_first_of(L" \t");
        if (end == std::wstring_view::npos)
            end = line.size();
    }
    return line.substr(end);
}

} // namespace

// On Windows the command line is one text, as on DOS: the tail is what
// follows the program's name, unchanged, in the OEM code page that DOS
// programs read. A NUL or CR ends it, as on DOS. argc and argv go unused.
std::string command_tail_from_args(int, const char* const*) {
    std::wstring_view tail = after_program_name(GetCommandLineW());
    tail = tail.substr(0, tail.find_first_of(L"\r"));
    if (tail.empty())
        return {};
    int n = WideCharToMultiByte(CP_OEMCP, 0, tail.data(), static_cast<int>(tail.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_OEMCP, 0, tail.data(), static_cast<int>(tail.size()), bytes.data(), n,
                        nullptr, nullptr);
    return bytes;
}

} // namespace dos
