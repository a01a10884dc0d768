#ifndef DOS_WIN32_HOST_ERRORS_H
#define DOS_WIN32_HOST_ERRORS_H

namespace dos {

// The DOS failure number for a Win32 error code, through the host's one table.
int failure_for_win32_error(unsigned long win32_error);
[[noreturn]] void fail_win32(unsigned long win32_error);

} // namespace dos

#endif
