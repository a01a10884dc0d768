#ifndef DOS_STANDARD_HANDLES_H
#define DOS_STANDARD_HANDLES_H

#include <string>

namespace dos {

// The first call of the program's entry. Opens standard input, output and
// error on /dev/null when the program was started with one of them closed,
// so that no file the program opens later takes handle 0, 1 or 2 and
// receives console output meant for the screen; and makes a write over the
// host's file-size limit a failed write (57 at its step) instead of the end
// of the program.
// On Windows, a missing one is given the NUL device, and standard output
// and error carry bytes as they are (no LF turned into CR LF).
void open_missing_standard_handles() noexcept;

// Whether standard output, or standard error, is the user's screen (a
// terminal, or a console).
bool standard_output_is_screen();
bool standard_error_is_screen();

// One line on standard error, with its line end.
void tell_on_standard_error(const std::string& line);

} // namespace dos

#endif
