#include "dos/standard_handles.h"

#include "host/win32/printable.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace dos {

namespace {

bool is_console(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

} // namespace

void open_missing_standard_handles() noexcept {
    constexpr DWORD kHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (DWORD which : kHandles) {
        HANDLE h = GetStdHandle(which);
        if (h != nullptr && h != INVALID_HANDLE_VALUE)
            continue;
        HANDLE nul =
            CreateFileW(L"NUL", which == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (nul != INVALID_HANDLE_VALUE)
            SetStdHandle(which, nul);
    }
    // The bytes a redirected run writes are the Linux build's, CR LF where
    // the program writes them and nowhere else.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool standard_output_is_screen() {
    return is_console(STD_OUTPUT_HANDLE);
}

bool standard_error_is_screen() {
    return is_console(STD_ERROR_HANDLE);
}

// Names in the report come from files and other stations: their control
// bytes are shown, never obeyed by the console.
void tell_on_standard_error(const std::string& line) {
    std::string shown(line.size() * 4 + 1, '\0');
    shown.resize(host::printable(line, shown.data(), shown.size() - 1));
    shown += '\n';
    DWORD n = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), shown.data(), static_cast<DWORD>(shown.size()), &n,
              nullptr);
}

} // namespace dos
