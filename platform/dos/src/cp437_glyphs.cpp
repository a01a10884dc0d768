#include "cp437_glyphs.h"

#include <array>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace dos {

namespace {

// The glyphs of code page 437 as Unicode has them.
// Bytes 0 to 31, then 127, then 128 to 255.
constexpr std::string_view kUtf8Low[32] = {
    "\x20",         // 00
    "\xe2\x98\xba", // 01
    "\xe2\x98\xbb", // 02
    "\xe2\x99\xa5", // 03
    "\xe2\x99\xa6", // 04
    "\xe2\x99\xa3", // 05
    "\xe2\x99\xa0", // 06
    "\xe2\x80\xa2", // 07
    "\xe2\x97\x98", // 08
    "\xe2\x97\x8b", // 09
    "\xe2\x97\x99", // 0A
    "\xe2\x99\x82", // 0B
    "\xe2\x99\x80", // 0C
    "\xe2\x99\xaa", // 0D
    "\xe2\x99\xab", // 0E
    "\xe2\x98\xbc", // 0F
    "\xe2\x96\xba", // 10
    "\xe2\x97\x84", // 11
    "\xe2\x86\x95", // 12
    "\xe2\x80\xbc", // 13
    "\xc2\xb6",     // 14
    "\xc2\xa7",     // 15
    "\xe2\x96\xac", // 16
    "\xe2\x86\xa8", // 17
    "\xe2\x86\x91", // 18
    "\xe2\x86\x93", // 19
    "\xe2\x86\x92", // 1A
    "\xe2\x86\x90", // 1B
    "\xe2\x88\x9f", // 1C
    "\xe2\x86\x94", // 1D
    "\xe2\x96\xb2", // 1E
    "\xe2\x96\xbc", // 1F
};
constexpr std::string_view kUtf8House = "\xe2\x8c\x82"; // 7F
constexpr std::string_view kUtf8High[128] = {
    "\xc3\x87",     // 80
    "\xc3\xbc",     // 81
    "\xc3\xa9",     // 82
    "\xc3\xa2",     // 83
    "\xc3\xa4",     // 84
    "\xc3\xa0",     // 85
    "\xc3\xa5",     // 86
    "\xc3\xa7",     // 87
    "\xc3\xaa",     // 88
    "\xc3\xab",     // 89
    "\xc3\xa8",     // 8A
    "\xc3\xaf",     // 8B
    "\xc3\xae",     // 8C
    "\xc3\xac",     // 8D
    "\xc3\x84",     // 8E
    "\xc3\x85",     // 8F
    "\xc3\x89",     // 90
    "\xc3\xa6",     // 91
    "\xc3\x86",     // 92
    "\xc3\xb4",     // 93
    "\xc3\xb6",     // 94
    "\xc3\xb2",     // 95
    "\xc3\xbb",     // 96
    "\xc3\xb9",     // 97
    "\xc3\xbf",     // 98
    "\xc3\x96",     // 99
    "\xc3\x9c",     // 9A
    "\xc2\xa2",     // 9B
    "\xc2\xa3",     // 9C
    "\xc2\xa5",     // 9D
    "\xe2\x82\xa7", // 9E
    "\xc6\x92",     // 9F
    "\xc3\xa1",     // A0
    "\xc3\xad",     // A1
    "\xc3\xb3",     // A2
    "\xc3\xba",     // A3
    "\xc3\xb1",     // A4
    "\xc3\x91",     // A5
    "\xc2\xaa",     // A6
    "\xc2\xba",     // A7
    "\xc2\xbf",     // A8
    "\xe2\x8c\x90", // A9
    "\xc2\xac",     // AA
    "\xc2\xbd",     // AB
    "\xc2\xbc",     // AC
    "\xc2\xa1",     // AD
    "\xc2\xab",     // AE
    "\xc2\xbb",     // AF
    "\xe2\x96\x91", // B0
    "\xe2\x96\x92", // B1
    "\xe2\x96\x93", // B2
    "\xe2\x94\x82", // B3
    "\xe2\x94\xa4", // B4
    "\xe2\x95\xa1", // B5
    "\xe2\x95\xa2", // B6
    "\xe2\x95\x96", // B7
    "\xe2\x95\x95", // B8
    "\xe2\x95\xa3", // B9
    "\xe2\x95\x91", // BA
    "\xe2\x95\x97", // BB
    "\xe2\x95\x9d", // BC
    "\xe2\x95\x9c", // BD
    "\xe2\x95\x9b", // BE
    "\xe2\x94\x90", // BF
    "\xe2\x94\x94", // C0
    "\xe2\x94\xb4", // C1
    "\xe2\x94\xac", // C2
    "\xe2\x94\x9c", // C3
    "\xe2\x94\x80", // C4
    "\xe2\x94\xbc", // C5
    "\xe2\x95\x9e", // C6
    "\xe2\x95\x9f", // C7
    "\xe2\x95\x9a", // C8
    "\xe2\x95\x94", // C9
    "\xe2\x95\xa9", // CA
    "\xe2\x95\xa6", // CB
    "\xe2\x95\xa0", // CC
    "\xe2\x95\x90", // CD
    "\xe2\x95\xac", // CE
    "\xe2\x95\xa7", // CF
    "\xe2\x95\xa8", // D0
    "\xe2\x95\xa4", // D1
    "\xe2\x95\xa5", // D2
    "\xe2\x95\x99", // D3
    "\xe2\x95\x98", // D4
    "\xe2\x95\x92", // D5
    "\xe2\x95\x93", // D6
    "\xe2\x95\xab", // D7
    "\xe2\x95\xaa", // D8
    "\xe2\x94\x98", // D9
    "\xe2\x94\x8c", // DA
    "\xe2\x96\x88", // DB
    "\xe2\x96\x84", // DC
    "\xe2\x96\x8c", // DD
    "\xe2\x96\x90", // DE
    "\xe2\x96\x80", // DF
    "\xce\xb1",     // E0
    "\xc3\x9f",     // E1
    "\xce\x93",     // E2
    "\xcf\x80",     // E3
    "\xce\xa3",     // E4
    "\xcf\x83",     // E5
    "\xc2\xb5",     // E6
    "\xcf\x84",     // E7
    "\xce\xa6",     // E8
    "\xce\x98",     // E9
    "\xce\xa9",     // EA
    "\xce\xb4",     // EB
    "\xe2\x88\x9e", // EC
    "\xcf\x86",     // ED
    "\xce\xb5",     // EE
    "\xe2\x88\xa9", // EF
    "\xe2\x89\xa1", // F0
    "\xc2\xb1",     // F1
    "\xe2\x89\xa5", // F2
    "\xe2\x89\xa4", // F3
    "\xe2\x8c\xa0", // F4
    "\xe2\x8c\xa1", // F5
    "\xc3\xb7",     // F6
    "\xe2\x89\x88", // F7
    "\xc2\xb0",     // F8
    "\xe2\x88\x99", // F9
    "\xc2\xb7",     // FA
    "\xe2\x88\x9a", // FB
    "\xe2\x81\xbf", // FC
    "\xc2\xb2",     // FD
    "\xe2\x96\xa0", // FE
    "\xc2\xa0",     // FF
};
constexpr std::string_view kPlainLow = " oo*****o#o**###><|!PS-|^v><L-^v";
constexpr std::string_view kPlainHigh =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####aBGpSsutFTOd8fen=+><()/~o..vn2# ";

// The ASCII glyphs are the same in both.
constexpr std::array<char, 128> kAscii = [] {
    std::array<char, 128> a{};
    for (int c = 0; c < 128; ++c)
        a[static_cast<std::size_t>(c)] = static_cast<char>(c);
    return a;
}();

} // namespace

std::string_view cp437_glyph(unsigned char byte, bool utf8) {
    if (byte >= 0x20 && byte < 0x7f)
        return std::string_view(&kAscii[byte], 1);
    if (byte < 0x20)
        return utf8 ? kUtf8Low[byte] : kPlainLow.substr(byte, 1);
    if (byte == 0x7f)
        return utf8 ? kUtf8House : std::string_view("^");
    return utf8 ? kUtf8High[byte - 0x80] : kPlainHigh.substr(byte - 0x80u, 1);
}

bool locale_is_utf8() {
    // Asked of the user's locale without making it the program's: the
    // program's own texts stay in the C locale.
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return false;
    const char* codeset = nl_langinfo_l(CODESET, user);
    bool utf8 = codeset != nullptr &&
                (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    freelocale(user);
    return utf8;
}

} // namespace dos
