/*
 * Converts code page 1252 bytes to Unicode or ASCII for display, and typed Unicode characters back
 * to bytes. Both display conversions turn control bytes into a blank, so such a byte cannot act on
 * the terminal.
 */
#include "cp1252.h"

#include "code_page_1252.h"

namespace win16::term {

namespace {

// Look-alikes for bytes 0x80 to 0xFF, sixteen to a line.
constexpr char kAsciiHigh[] = "E?,f\".++^%S<O?Z?"
                              "?''\"\"*--~Ts>o?zY"
                              " !cL*Y|S\"ca<--R-"
                              "o+23'uP.,1o>423?"
                              "AAAAAAACEEEEIIII"
                              "DNOOOOOxOUUUUYTs"
                              "aaaaaaaceeeeiiii"
                              "dnooooo/ouuuuyty";
// 128 look-alikes and the ending null; a dropped character would shift those after it.
static_assert(sizeof(kAsciiHigh) == 129);

} // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F)
        return U' ';
    char32_t ch = cp1252::ToUnicode(byte);
    return ch != 0 ? ch : U'?';
}

char Cp1252ToAscii(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F)
        return ' ';
    if (byte < 0x80)
        return static_cast<char>(byte);
    // 0xF1 gives index 113, the second character of the last row: 'n'.
    return kAsciiHigh[byte - 0x80];
}

unsigned char UnicodeToCp1252(char32_t ch) {
    return cp1252::FromUnicode(ch).value_or(0);
}

} // namespace win16::term
