#include "host/start_up.h"

#include "host/printable.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace host {

// Windows has no file-size signal: a write over a limit fails as any other.
void tidy_start_up() noexcept {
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
    // The bytes a redirected run writes are those of a POSIX host's build,
    // CR LF where the program writes them and nowhere else.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console shows every byte from 0x80 as a glyph of its code page,
    // unless it is set to UTF-8.
    choose_terminal_locale(GetConsoleOutputCP() == CP_UTF8 ? TextLocale::Utf8
                                                           : TextLocale::CodePage);
}

} // namespace host
