#include "dos/console.h"

#include "dos/breaks.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>

namespace dos {

namespace {

constexpr std::size_t kFlushAt = 4096;

// The alternate screen (the user's screen and cursor are kept meanwhile),
// rows 1 to 24 as the scrolling region, the cursor at the top left.
constexpr std::string_view kTakeScreen = "\033[?1049h\033[1;24r\033[1;1H";
// The whole screen scrolls again, and the user's own screen and cursor come back.
constexpr std::string_view kGiveBackScreen = "\033[r\033[?1049l";

// Whether the console on standard output holds the alternate screen, for
// the signal paths: 0 no, 1 yes, 2 given back by give_back_screen().
volatile std::sig_atomic_t screen_state = 0;

// The console on standard output, for the break path.
Console* standard_console = nullptr;

// A break that comes while the console changes its buffer waits until the
// change is done, so that the break path writes out whole items only.
volatile std::sig_atomic_t buffer_changing = 0;
volatile std::sig_atomic_t break_waiting = 0;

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

} // namespace

Console::Console(Mode mode, Sink sink) : mode_(mode), sink_(std::move(sink)) {}

Console::Console(Mode mode, Sink sink, OnStandardOutput)
    : mode_(mode), sink_(std::move(sink)), on_standard_output_(true) {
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
    return Console(isatty(1) ? Mode::Terminal : Mode::Plain, write_stdout, OnStandardOutput{});
}

// What goes to the sink leaves the buffer first: a break meanwhile never
// writes it a second time.
void Console::flush() {
    std::string out;
    {
        BufferChange change;
        out.swap(pending_);
    }
    if (!out.empty())
        sink_(out);
}

void Console::take_screen() {
    if (mode_ != Mode::Terminal || screen_taken_)
        return;
    SignalsHeld held;
    pending_.insert(0, kTakeScreen);
    flush();
    screen_taken_ = true;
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
    if (!on_standard_output_ || screen_state == 1)
        pending_ += kGiveBackScreen;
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
        !console->pending_.empty())
        console->flush();
}

void Console::new_line() {
    {
        BufferChange change;
        pending_ += "\r\n";
    }
    column_ = 1;
    flush_when_due();
}

void Console::clear() {
    column_ = 1;
    if (mode_ == Mode::Plain)
        return;
    {
        BufferChange change;
        for (int row = 1; row <= kRows; ++row)
            pending_ += "\033[" + std::to_string(row) + ";1H\033[2K";
        pending_ += "\033[1;1H";
    }
    flush_when_due();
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
        {
            BufferChange change;
            pending_.append(item.data(), n);
        }
        column_ += static_cast<int>(n);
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
    if (screen_state == 1) {
        int saved_errno = errno;
        write_stdout(kGiveBackScreen);
        screen_state = 2;
        errno = saved_errno;
    }
}

void take_screen_again() noexcept {
    if (screen_state == 2) {
        int saved_errno = errno;
        write_stdout(kTakeScreen);
        screen_state = 1;
        errno = saved_errno;
    }
}

} // namespace dos
