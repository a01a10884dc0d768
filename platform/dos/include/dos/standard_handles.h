#ifndef DOS_STANDARD_HANDLES_H
#define DOS_STANDARD_HANDLES_H

namespace dos {

// The first call of the program's entry. Opens standard input, output and
// error on /dev/null when the program was started with one of them closed,
// so that no file the program opens later takes handle 0, 1 or 2 and
// receives console output meant for the screen; and makes a write over the
// host's file-size limit a failed write (57 at its step) instead of the end
// of the program.
void open_missing_standard_handles() noexcept;

} // namespace dos

#endif
