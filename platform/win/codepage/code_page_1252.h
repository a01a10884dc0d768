// Code page 1252, the character set of the stand-in's programs: Latin-1 above
// 0xA0 and typographic marks in 0x80-0x9F.  The one table of it, for the
// resource compiler (UTF-8 scripts to program bytes) and the terminal back
// end (program bytes to the terminal's characters and back).
#ifndef WIN16_CODE_PAGE_1252_H
#define WIN16_CODE_PAGE_1252_H

#include <optional>

namespace win16::cp1252 {

// The Unicode character of a byte; 0 for the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t ToUnicode(unsigned char byte);

// The byte of a Unicode character, or nothing when the code page has none.
std::optional<unsigned char> FromUnicode(char32_t ch);

} // namespace win16::cp1252

#endif
