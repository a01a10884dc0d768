// The console on Windows. On a console it is a screen buffer of its own,
// 80 x 25, made active at the first output and given back (the user's own
// buffer active again) at close() and on a break: rows 1 to 24 are written
// and scroll, row 25 is left alone. Each byte is one cell, shown as the glyph
// the OEM code page gives it, control bytes included, never obeyed.
// Redirected, the items and CR LF line ends go out as plain bytes, those of
// the Linux build.
#include "dos/console.h"

#include "dos/breaks.h"

#include <algorithm>
#include <windows.h>

namespace dos {

namespace {

constexpr std::size_t kFlushAt = 4096;
constexpr SHORT kWidth = Console::kColumns;
constexpr SHORT kScrolled = Console::kRows; // rows 1 to 24

// Held while the console changes its buffer or its screen, and by the
// break path, which runs on a thread of its own, to the end of the program.
struct OutputLock {
    CRITICAL_SECTION section;
    OutputLock() { InitializeCriticalSection(&section); }
};
OutputLock& output_lock() {
    static OutputLock lock;
    return lock;
}
class Locked {
  public:
    Locked() { EnterCriticalSection(&output_lock().section); }
    ~Locked() { LeaveCriticalSection(&output_lock().section); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

Console* standard_console = nullptr;
HANDLE own_buffer = INVALID_HANDLE_VALUE;
HANDLE user_buffer = INVALID_HANDLE_VALUE;
int cursor_row = 1;

void write_stdout(std::string_view bytes) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty()) {
        DWORD n = 0;
        if (!WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) || n == 0)
            return; // nowhere to show it; the run goes on
        bytes.remove_prefix(n);
    }
}

void place_cursor(int column) {
    SetConsoleCursorPosition(own_buffer,
                             COORD{static_cast<SHORT>(std::min(column, Console::kColumns) - 1),
                                   static_cast<SHORT>(cursor_row - 1)});
}

void blank_rows(SHORT first, SHORT count) {
    DWORD n = 0;
    COORD at{0, first};
    DWORD cells = static_cast<DWORD>(kWidth) * static_cast<DWORD>(count);
    FillConsoleOutputCharacterW(own_buffer, L' ', cells, at, &n);
    FillConsoleOutputAttribute(own_buffer, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE,
                               cells, at, &n);
}

// Bytes as the OEM code page draws them: the control bytes as glyphs too.
void put_cells(std::string_view bytes, int column) {
    wchar_t cells[Console::kColumns];
    int n = MultiByteToWideChar(CP_OEMCP, MB_USEGLYPHCHARS, bytes.data(),
                                static_cast<int>(bytes.size()), cells, Console::kColumns);
    DWORD written = 0;
    WriteConsoleOutputCharacterW(
        own_buffer, cells, static_cast<DWORD>(n),
        COORD{static_cast<SHORT>(column - 1), static_cast<SHORT>(cursor_row - 1)}, &written);
}

// Rows 2 to 24 move up one, row 24 is blanked; row 25 stays.
void scroll_up() {
    SMALL_RECT moved{0, 1, kWidth - 1, kScrolled - 1};
    SMALL_RECT clip{0, 0, kWidth - 1, kScrolled - 1};
    CHAR_INFO fill{};
    fill.Char.UnicodeChar = L' ';
    fill.Attributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
    ScrollConsoleScreenBufferW(own_buffer, &moved, &clip, COORD{0, 0}, &fill);
}

void give_back_locked() noexcept {
    if (own_buffer == INVALID_HANDLE_VALUE)
        return;
    SetConsoleActiveScreenBuffer(user_buffer);
    CloseHandle(own_buffer);
    own_buffer = INVALID_HANDLE_VALUE;
}

} // namespace

// On Windows the console's own screen buffer keeps its rows: nothing more
// to keep here.
struct ConsoleScreen {};

Console::Console(Mode mode, Sink sink, const TerminalKind&) : mode_(mode), sink_(std::move(sink)) {}

Console::Console(Mode mode, Sink sink, const TerminalKind&, OnStandardOutput)
    : mode_(mode), sink_(std::move(sink)), on_standard_output_(true) {
    standard_console = this;
}

Console::~Console() {
    close();
    Locked held;
    if (standard_console == this)
        standard_console = nullptr;
}

Console Console::on_standard_output() {
    DWORD mode = 0;
    user_buffer = GetStdHandle(STD_OUTPUT_HANDLE);
    bool console = GetConsoleMode(user_buffer, &mode) != 0;
    return Console(console ? Mode::Terminal : Mode::Plain, write_stdout, TerminalKind(),
                   OnStandardOutput{});
}

// What goes to the sink leaves the buffer first: a break meanwhile never
// writes it a second time.
void Console::flush() {
    std::string out;
    {
        Locked held;
        out.swap(pending_);
    }
    if (!out.empty())
        sink_(out);
}

void Console::take_screen() {
    if (mode_ != Mode::Terminal || screen_taken_)
        return;
    Locked held;
    own_buffer =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    screen_taken_ = true;
    if (own_buffer == INVALID_HANDLE_VALUE) {
        mode_ = Mode::Plain; // no buffer to be had: the text goes out as it is
        return;
    }
    // The window first, so that the buffer may shrink to 80 x 25 beneath it.
    SMALL_RECT small{0, 0, 0, 0};
    SetConsoleWindowInfo(own_buffer, TRUE, &small);
    SetConsoleScreenBufferSize(own_buffer, COORD{kWidth, 25});
    SMALL_RECT whole{0, 0, kWidth - 1, 24};
    SetConsoleWindowInfo(own_buffer, TRUE, &whole);
    SetConsoleActiveScreenBuffer(own_buffer);
    cursor_row = 1;
    place_cursor(1);
}

void Console::close() {
    flush();
    if (mode_ != Mode::Terminal || !screen_taken_)
        return;
    Locked held;
    give_back_locked();
    screen_taken_ = false;
}

void Console::flush_when_due() {
    if (mode_ == Mode::Plain && pending_.size() >= kFlushAt)
        flush();
}

// On the console every item shows at once: there is nothing to write out.
void show_console_output() {}

void Console::new_line() {
    if (mode_ == Mode::Terminal) {
        take_screen();
        Locked held;
        if (own_buffer != INVALID_HANDLE_VALUE) {
            if (cursor_row == kRows)
                scroll_up();
            else
                ++cursor_row;
            column_ = 1;
            place_cursor(1);
            return;
        }
    }
    {
        Locked held;
        pending_ += "\r\n";
    }
    column_ = 1;
    flush_when_due();
}

void Console::clear() {
    column_ = 1;
    if (mode_ == Mode::Plain)
        return;
    take_screen();
    Locked held;
    if (own_buffer == INVALID_HANDLE_VALUE)
        return;
    blank_rows(0, kScrolled);
    cursor_row = 1;
    place_cursor(1);
}

// An item that does not fit in the rest of the line starts a new line,
// unless the cursor is at column 1; a longer one wraps at column 80.
void Console::put_item(std::string_view item) {
    int room = kColumns - column_ + 1;
    if (column_ > 1 && static_cast<int>(item.size()) > room)
        new_line();
    while (!item.empty()) {
        if (column_ > kColumns)
            new_line();
        std::size_t n = std::min(item.size(), static_cast<std::size_t>(kColumns - column_ + 1));
        if (mode_ == Mode::Terminal)
            take_screen();
        {
            Locked held;
            if (mode_ == Mode::Terminal && own_buffer != INVALID_HANDLE_VALUE) {
                put_cells(item.substr(0, n), column_);
                place_cursor(column_ + static_cast<int>(n));
            } else {
                pending_.append(item.data(), n);
            }
        }
        column_ += static_cast<int>(n);
        item.remove_prefix(n);
    }
    flush_when_due();
}

void Console::print(std::string_view text) {
    put_item(text);
}

void Console::end_line() {
    new_line();
}

// The break path holds the console's lock to the end of the program, so a
// break always finds the console between two changes.
bool console_may_end_now(int) noexcept {
    return true;
}

void write_out_console_on_break() noexcept {
    EnterCriticalSection(&output_lock().section);
    if (standard_console != nullptr && !standard_console->pending_.empty())
        write_stdout(standard_console->pending_);
}

void give_back_screen() noexcept {
    EnterCriticalSection(&output_lock().section);
    give_back_locked();
    LeaveCriticalSection(&output_lock().section);
}

// Windows stops no console program: there is no screen to take again.
void take_screen_again() noexcept {}

} // namespace dos
