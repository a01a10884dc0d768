#include "dos/console.h"

#include "dos/terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>

namespace dos {

namespace {

constexpr std::size_t kFlushAt = 4096;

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

} // namespace

Console::Console(Mode mode, Sink sink) : mode_(mode), sink_(std::move(sink)) {}

Console::~Console() {
    if (region_set_)
        pending_ += kWholeScreen; // give the terminal back its whole screen
    flush();
    if (region_set_)
        scroll_region_in_use(false);
}

Console Console::on_standard_output() {
    // Output that no reader takes any more (a pipe closed early) is dropped;
    // it never ends the program, least of all while a message is written back.
    std::signal(SIGPIPE, SIG_IGN);
    return Console(isatty(1) ? Mode::Terminal : Mode::Plain, write_stdout);
}

void Console::flush() {
    if (!pending_.empty()) {
        sink_(pending_);
        pending_.clear();
    }
}

// On the screen output shows at once; redirected output goes out in large pieces.
void Console::flush_when_due() {
    if (mode_ == Mode::Terminal || pending_.size() >= kFlushAt)
        flush();
}

void Console::new_line() {
    pending_ += "\r\n";
    column_ = 1;
    flush_when_due();
}

void Console::clear() {
    column_ = 1;
    if (mode_ == Mode::Plain)
        return;
    if (!region_set_) {
        pending_ += "\033[1;24r"; // rows 1 to 24 scroll, row 25 stays
        region_set_ = true;
        scroll_region_in_use(true);
    }
    for (int row = 1; row <= kRows; ++row)
        pending_ += "\033[" + std::to_string(row) + ";1H\033[2K";
    pending_ += "\033[1;1H";
    flush();
}

// An item that does not fit in the rest of the line starts a new line,
// unless the cursor is at column 1; a longer one wraps at column 80.
void Console::put_item(std::string_view item) {
    int room = kColumns - column_ + 1;
    if (column_ > 1 && static_cast<int>(item.size()) > room)
        new_line();
    for (char c : item) {
        if (column_ > kColumns)
            new_line();
        pending_ += c;
        ++column_;
    }
    // On the screen an item shows at once, also when no line end follows it.
    flush_when_due();
}

void Console::print(std::string_view text) {
    put_item(text);
}

void Console::print_number(long value) {
    std::string item = value < 0 ? "-" : " ";
    item += std::to_string(value < 0 ? -value : value);
    item += ' ';
    put_item(item);
}

// Zones begin at columns 1, 15, 29, ...; a move that would leave fewer than
// 14 columns on the line ends the line instead.
void Console::next_zone() {
    int next = ((column_ - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    if (kColumns - next + 1 < kZoneWidth) {
        new_line();
        return;
    }
    pending_.append(static_cast<std::size_t>(next - column_), ' ');
    column_ = next;
}

void Console::end_line() {
    new_line();
}

} // namespace dos
