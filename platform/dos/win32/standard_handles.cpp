#include "dos/standard_handles.h"

#include "host/printable.h"
#include "host/start_up.h"

#include <windows.h>

namespace dos {

namespace {

bool is_console(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

} // namespace

void open_missing_standard_handles() noexcept {
    host::tidy_start_up();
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
    shown.resize(
        host::write_printable(line, shown.data(), shown.size() - 1, host::terminal_locale()));
    shown += '\n';
    DWORD n = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), shown.data(), static_cast<DWORD>(shown.size()), &n,
              nullptr);
}

} // namespace dos
