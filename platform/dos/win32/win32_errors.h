#ifndef DOS_WIN32_WIN32_ERRORS_H
#define DOS_WIN32_WIN32_ERRORS_H

namespace dos {

// The DOS failure number for a Win32 error code, through the host layer's
// one table and the stand-in's numbers for its kinds (as on POSIX hosts).
int failure_for_win32_error(unsigned long win32_error);
[[noreturn]] void fail_win32(unsigned long win32_error);

} // namespace dos

#endif
