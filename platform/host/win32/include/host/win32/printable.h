#ifndef HOST_WIN32_PRINTABLE_H
#define HOST_WIN32_PRINTABLE_H

#include <cstddef>
#include <string_view>

namespace host {

// Text from a file or the host as it may reach the console or standard
// error: each control byte (C0 and DEL, which a console obeys or a
// terminal emulator reads as the start of a sequence) shown as \xNN, so
// that the text stays one line and never drives the screen. Bytes from
// 0x80 are the glyphs of the code page and stay. Written into out (no
// allocation, usable on the break path); what does not fit is left off.
// Returns the length written.
std::size_t printable(std::string_view text, char* out, std::size_t room);

} // namespace host

#endif
