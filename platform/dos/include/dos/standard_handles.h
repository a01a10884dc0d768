#pragma once

namespace dos {

// Opens standard input, output and error on /dev/null when the program was
// started with one of them closed, so that no file the program opens later
// takes handle 0, 1 or 2 and receives console output meant for the screen.
void open_missing_standard_handles() noexcept;

} // namespace dos
