#include "dos/console.h"

#include "cp437_glyphs.h"
#include "dos/breaks.h"
#include "terminal_controls.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace dos {

// The terminal a console in Terminal mode drives, and its copy of the rows
// it wrote: each cell holds its byte, shown as that byte's glyph.
struct ConsoleScreen {
    TerminalControls controls;
    bool alternate = false; // the terminal has a screen of the program's own
    bool utf8 = false;
    int rows = 25;            // the terminal's height
    std::string whole_region; // the scrolling region over all of its rows
    static constexpr int kRows = Console::kRows;
    static constexpr int kColumns = Console::kColumns;
    std::array<unsigned char, kRows * kColumns> cells{};
    int row = 1; // of the cursor, 1 to 24
    bool ever_taken = false;

    ConsoleScreen() { cells.fill(' '); }
    unsigned char* cells_of(int r) { return cells.data() + (r - 1) * kColumns; }
    const unsigned char* cells_of(int r) const { return cells.data() + (r - 1) * kColumns; }
};

namespace {

constexpr std::size_t kFlushAt = 4096;

// Whether the console on standard output holds the terminal's screen, for
// the signal paths: 0 no, 1 yes, 2 given back by give_back_screen().
volatile std::sig_atomic_t screen_state = 0;

// The console on standard output, for the break and stop paths.
Console* standard_console = nullptr;

// A break that comes while the console changes its buffer waits until the
// change is done, so that the break path writes out whole items only.
volatile std::sig_atomic_t buffer_changing = 0;
volatile std::sig_atomic_t break_waiting = 0;
// While the console on standard output writes to the terminal, a screen
// taken again after a stop is repainted once that write is done.
volatile std::sig_atomic_t writing = 0;
volatile std::sig_atomic_t repaint_due = 0;

class BufferChange {
  public:
    BufferChange() noexcept { buffer_changing = buffer_changing + 1; }
    ~BufferChange() {
        buffer_changing = buffer_changing - 1;
        if (buffer_changing == 0 && break_waiting != 0)
            end_by_break(break_waiting);
    }
    BufferChange(const BufferChange&) = delete;
    BufferChange& operator=(const BufferChange&) = delete;
};

void write_stdout(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(1, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nowhere to show it; the run goes on
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Keeps the break and stop signals waiting while the screen changes hands,
// so that their handlers never give back a screen twice.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t before_;
};

// Terminal output put together in a fixed buffer with copies alone, as a
// signal handler may; what does not fit is left off.
struct Controls {
    char text[16384];
    std::size_t len = 0;
    void add(std::string_view s) noexcept {
        std::size_t n = std::min(s.size(), sizeof text - len);
        std::memcpy(text + len, s.data(), n);
        len += n;
    }
    std::string_view view() const { return std::string_view(text, len); }
};
Controls signal_controls; // for the signal paths and the repaint

int terminal_rows(int fallback) {
    winsize size{};
    if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
        return size.ws_row;
    return fallback;
}

template <typename Out> void add_cells(Out& out, const ConsoleScreen& s, int row, int count) {
    const unsigned char* cells = s.cells_of(row);
    for (int i = 0; i < count; ++i)
        out.add(cp437_glyph(cells[i], s.utf8));
}

// Rows 1 to 24 as the copy holds them, then the cursor where it stands.
void add_rows(Controls& out, const ConsoleScreen& s, int column) noexcept {
    const TerminalControls& c = s.controls;
    if (!c.can_place_cursor())
        return;
    for (int row = 1; row <= Console::kRows; ++row) {
        const unsigned char* cells = s.cells_of(row);
        int last = Console::kColumns;
        while (last > 0 && cells[last - 1] == ' ')
            --last;
        out.add(c.row_start[static_cast<std::size_t>(row - 1)]);
        add_cells(out, s, row, last);
        if (last < Console::kColumns)
            out.add(c.clear_to_line_end);
    }
    // Written again up to the cursor, which so comes to stand where it stood.
    out.add(c.row_start[static_cast<std::size_t>(s.row - 1)]);
    add_cells(out, s, s.row, std::min(column - 1, static_cast<int>(Console::kColumns)));
}

// The whole screen scrolls again, and the user's own screen comes back; a
// terminal without one of ours gets the cursor on the line after the
// console's, for the shell's next line.
template <typename Out> void add_give_back(Out& out, const ConsoleScreen& s, int column) {
    const TerminalControls& c = s.controls;
    out.add(s.whole_region);
    if (s.alternate) {
        out.add(c.normal_screen);
    } else if (c.can_place_cursor()) {
        int next = column == 1 ? s.row : s.row + 1;
        out.add(c.row_start[static_cast<std::size_t>(next - 1)]);
    }
}

struct Appender {
    std::string& text;
    void add(std::string_view s) { text.append(s); }
};

} // namespace

Console::Console(Mode mode, Sink sink, const TerminalKind& terminal)
    : mode_(mode), sink_(std::move(sink)) {
    if (mode_ == Mode::Terminal) {
        screen_ = std::make_unique<ConsoleScreen>();
        screen_->controls = terminal_controls(terminal.name.c_str());
        screen_->alternate =
            !screen_->controls.alternate_screen.empty() && !screen_->controls.normal_screen.empty();
        screen_->utf8 = terminal.utf8;
        screen_->rows = terminal.rows;
    }
}

Console::Console(Mode mode, Sink sink, const TerminalKind& terminal, OnStandardOutput)
    : Console(mode, std::move(sink), terminal) {
    on_standard_output_ = true;
    standard_console = this;
}

Console::~Console() {
    close();
    if (standard_console == this) {
        BufferChange change;
        standard_console = nullptr;
    }
}

Console Console::on_standard_output() {
    // Output that no reader takes any more (a pipe closed early) is dropped;
    // it never ends the program, least of all while a message is written back.
    std::signal(SIGPIPE, SIG_IGN);
    if (!isatty(1))
        return Console(Mode::Plain, write_stdout, {}, OnStandardOutput{});
    TerminalKind terminal;
    const char* name = std::getenv("TERM");
    terminal.name = name != nullptr ? name : "";
    terminal.rows = terminal_rows(25);
    terminal.utf8 = locale_is_utf8();
    return Console(Mode::Terminal, write_stdout, terminal, OnStandardOutput{});
}

// What goes to the sink leaves the buffer first: a break meanwhile never
// writes it a second time.
void Console::flush() {
    if (on_standard_output_ && repaint_due != 0)
        repaint();
    std::string out;
    {
        BufferChange change;
        out.swap(pending_);
        if (on_standard_output_)
            writing = 1;
    }
    if (!out.empty())
        sink_(out);
    writing = 0;
    if (on_standard_output_ && repaint_due != 0)
        repaint();
}

// The screen taken again while the console was writing to it: the copy of
// the rows, which holds what was pending too, shows whole again.
void Console::repaint() {
    SignalsHeld held;
    repaint_due = 0;
    if (screen_state != 1)
        return;
    pending_.clear();
    signal_controls.len = 0;
    add_rows(signal_controls, *screen_, column_);
    write_stdout(signal_controls.view());
}

void Console::take_screen() {
    if (mode_ != Mode::Terminal || screen_taken_)
        return;
    SignalsHeld held;
    ConsoleScreen& s = *screen_;
    if (on_standard_output_)
        s.rows = terminal_rows(s.rows);
    s.whole_region = s.controls.whole_region(s.rows);
    std::string take = s.alternate ? s.controls.alternate_screen : std::string();
    take += s.controls.console_region;
    if (!s.ever_taken) {
        take += s.controls.row_start[0];
    } else {
        // Taken again, the screen shows what the console held; what was
        // pending is in the copy.
        pending_.clear();
        signal_controls.len = 0;
        add_rows(signal_controls, s, column_);
        take += signal_controls.view();
    }
    pending_.insert(0, take);
    flush();
    screen_taken_ = true;
    s.ever_taken = true;
    if (on_standard_output_)
        screen_state = 1;
}

void Console::close() {
    if (!screen_taken_) {
        flush();
        return;
    }
    SignalsHeld held;
    // A stop signal may have given the screen back already.
    if (!on_standard_output_ || screen_state == 1) {
        ConsoleScreen& s = *screen_;
        if (on_standard_output_)
            s.rows = terminal_rows(s.rows);
        s.whole_region = s.controls.whole_region(s.rows);
        Appender out{pending_};
        add_give_back(out, s, column_);
    }
    flush();
    screen_taken_ = false;
    if (on_standard_output_)
        screen_state = 0;
}

// On the screen output shows at once, or for the console on standard output
// at the next call that may wait; redirected output goes out in large pieces.
void Console::flush_when_due() {
    if (mode_ == Mode::Terminal) {
        take_screen();
        if (!on_standard_output_)
            flush();
    } else if (pending_.size() >= kFlushAt) {
        flush();
    }
}

void show_console_output() {
    Console* console = standard_console;
    if (console != nullptr && console->mode_ == Console::Mode::Terminal &&
        (!console->pending_.empty() || repaint_due != 0))
        console->flush();
}

void Console::new_line() {
    {
        BufferChange change;
        pending_ += "\r\n";
        column_ = 1;
        if (mode_ == Mode::Terminal) {
            ConsoleScreen& s = *screen_;
            if (s.row < kRows) {
                ++s.row;
            } else {
                // Rows 1 to 24 scroll; row 25 is not the console's.
                std::memmove(s.cells_of(1), s.cells_of(2), (kRows - 1) * kColumns);
                std::fill_n(s.cells_of(kRows), kColumns, ' ');
            }
        }
    }
    flush_when_due();
}

void Console::clear() {
    column_ = 1;
    if (mode_ == Mode::Plain)
        return;
    {
        BufferChange change;
        ConsoleScreen& s = *screen_;
        s.cells.fill(' ');
        s.row = 1;
        const TerminalControls& c = s.controls;
        if (c.can_place_cursor()) {
            for (std::size_t row = 0; row < kRows; ++row) {
                pending_ += c.row_start[row];
                pending_ +=
                    c.clear_to_line_end.empty() ? std::string(kColumns, ' ') : c.clear_to_line_end;
            }
            pending_ += c.row_start[0];
        }
    }
    flush_when_due();
}

// The bytes go into the copy of the rows as they are, and to the terminal as
// their glyphs.
void Console::put_on_screen(std::string_view bytes) {
    BufferChange change;
    if (mode_ == Mode::Plain) {
        pending_.append(bytes);
    } else {
        ConsoleScreen& s = *screen_;
        std::memcpy(s.cells_of(s.row) + (column_ - 1), bytes.data(), bytes.size());
        Appender out{pending_};
        for (char byte : bytes)
            out.add(cp437_glyph(static_cast<unsigned char>(byte), s.utf8));
    }
    column_ += static_cast<int>(bytes.size());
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
        put_on_screen(item.substr(0, n));
        item.remove_prefix(n);
    }
    // On the screen an item shows at once, also when no line end follows it.
    flush_when_due();
}

void Console::print(std::string_view text) {
    put_item(text);
}

void Console::end_line() {
    new_line();
}

bool console_may_end_now(int sig) noexcept {
    if (buffer_changing == 0)
        return true;
    break_waiting = sig;
    return false;
}

void write_out_console_on_break() noexcept {
    if (standard_console != nullptr && !standard_console->pending_.empty()) {
        int saved_errno = errno;
        write_stdout(standard_console->pending_);
        errno = saved_errno;
    }
}

void give_back_screen() noexcept {
    Console* console = standard_console;
    if (screen_state != 1 || console == nullptr || !console->screen_)
        return;
    int saved_errno = errno;
    signal_controls.len = 0;
    add_give_back(signal_controls, *console->screen_, console->column_);
    write_stdout(signal_controls.view());
    screen_state = 2;
    errno = saved_errno;
}

void take_screen_again() noexcept {
    Console* console = standard_console;
    if (screen_state != 2 || console == nullptr || !console->screen_)
        return;
    int saved_errno = errno;
    const ConsoleScreen& s = *console->screen_;
    signal_controls.len = 0;
    if (s.alternate)
        signal_controls.add(s.controls.alternate_screen);
    signal_controls.add(s.controls.console_region);
    // The rows as the console holds them, with what is still pending; while
    // the console changes them or writes, once it is done.
    if (buffer_changing == 0 && writing == 0) {
        add_rows(signal_controls, s, console->column_);
        console->pending_.clear();
    } else {
        repaint_due = 1;
    }
    write_stdout(signal_controls.view());
    screen_state = 1;
    errno = saved_errno;
}

} // namespace dos
