#ifndef DOS_CP437_GLYPHS_H
#define DOS_CP437_GLYPHS_H

#include <string_view>

namespace dos {

// What a byte of code page 437 shows as on the screen, each byte one cell:
// its glyph in UTF-8 (the control codes have glyphs too: a smiling face,
// arrows ...), or a plain ASCII look-alike for a terminal that does not take
// UTF-8. Never a control character.
std::string_view cp437_glyph(unsigned char byte, bool utf8);

// Whether the user's locale gives the terminal its characters in UTF-8.
bool locale_is_utf8();

} // namespace dos

#endif
