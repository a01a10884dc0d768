// Code page 1252 bytes as the terminal shows them: the Unicode character of
// each byte for a UTF-8 terminal, and a plain ASCII look-alike elsewhere.
#ifndef WIN16_TERM_CP1252_H
#define WIN16_TERM_CP1252_H

namespace win16::term {

// The Unicode character of a code page 1252 byte; the five bytes the code page
// leaves undefined and the control bytes give a blank or '?', never 0.
char32_t Cp1252ToUnicode(unsigned char byte);

// A printable ASCII character that stands for the byte ("n" for the n with tilde).
char Cp1252ToAscii(unsigned char byte);

// The code page 1252 byte of a typed character, or 0 when the code page has none.
unsigned char UnicodeToCp1252(char32_t ch);

} // namespace win16::term

#endif
