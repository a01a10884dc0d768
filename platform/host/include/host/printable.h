#ifndef HOST_PRINTABLE_H
#define HOST_PRINTABLE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// How the user's terminal reads bytes above 0x7F.
enum class TextLocale {
    Utf8,     // as UTF-8: C1 controls come as two-byte sequences
    EightBit, // one byte a character: 0x80 to 0x9F are C1 controls
    CodePage, // one byte a character, each a glyph of its code page, 0x80 to
              // 0x9F included (a Windows console in its OEM code page)
};

// The way standard error is read, chosen once by the host's start-up
// (tidy_start_up) and kept, so that the signal path only reads it. On POSIX
// hosts it comes from LC_ALL, LC_CTYPE and LANG as the C library takes them
// (UTF-8 or 8-bit); on Windows from the console's output code page (UTF-8
// or a code page). Asked before the start-up chose, the POSIX choice.
TextLocale terminal_locale();
void choose_terminal_locale(TextLocale locale);

// Every text that reaches standard error from a file or the host (a name,
// a line another station wrote) goes through here, so that it can neither
// drive the terminal nor break the line it stands in. C0 controls and DEL
// are written as \xNN; in a UTF-8 locale valid UTF-8 stays as it is and C1
// code points and bytes that are no valid UTF-8 are written as \xNN each;
// in an 8-bit locale the bytes 0x80 to 0x9F are; under a code page every
// byte from 0x80 stays, being a glyph. Everything else is left.
//
// Writes at most room bytes into out, never part of an escape or of a
// character, and returns how many. Allocates nothing and takes no lock, so
// a signal handler may call it.
std::size_t write_printable(std::string_view text, char* out, std::size_t room,
                            TextLocale locale) noexcept;

// The same as a string.
std::string printable(std::string_view text, TextLocale locale);
std::string printable(std::string_view text);

} // namespace host

#endif
