#include "cp1252.h"

namespace win16::term {

namespace {

// Bytes 0x80 to 0x9F; 0 marks the bytes the code page leaves undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Look-alikes for bytes 0x80 to 0xFF, sixteen to a line.
constexpr char kAsciiHigh[] = "E?,f\".++^%S<O?Z?"
                              "?''\"\"*--~Ts>o?zY"
                              " !cL*Y|S\"ca<--R-"
                              "o+23'uP.,1o>423?"
                              "AAAAAAACEEEEIIII"
                              "DNOOOOOxOUUUUYTs"
                              "aaaaaaaceeeeiiii"
                              "dnooooo/ouuuuyty";
static_assert(sizeof(kAsciiHigh) == 129);

} // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F)
        return U' ';
    if (byte < 0x80)
        return byte;
    if (byte >= 0xA0)
        return byte; // Latin-1 half: same numbers as Unicode
    char32_t ch = kHighControls[byte - 0x80];
    return ch != 0 ? ch : U'?';
}

char Cp1252ToAscii(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F)
        return ' ';
    if (byte < 0x80)
        return static_cast<char>(byte);
    return kAsciiHigh[byte - 0x80];
}

unsigned char UnicodeToCp1252(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

} // namespace win16::term
