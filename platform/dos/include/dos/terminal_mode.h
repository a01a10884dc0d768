#pragma once

#include <string_view>

namespace dos {

// Puts the terminal on standard input into raw, non-blocking mode; the
// saved mode comes back at exit and on a break signal.
void enter_raw_keyboard();
// Restores the saved terminal mode; safe to call from a signal handler.
void restore_keyboard() noexcept;

// The console keeps rows 1 to 24 as the scrolling region of the terminal on
// standard output; a break gives the terminal its whole screen back.
void scroll_region_in_use(bool in_use) noexcept;
// Ends that scrolling region; safe to call from a signal handler.
void restore_scroll_region() noexcept;

// Keeps the cursor and ends the scrolling region: the whole screen scrolls again.
inline constexpr std::string_view kWholeScreen = "\0337\033[r\0338";

} // namespace dos
