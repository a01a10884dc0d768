// The code page 1252 tables of the terminal back end.
#include <gtest/gtest.h>

#include "term/cp1252.h"

namespace {

using win16::term::Cp1252ToAscii;
using win16::term::Cp1252ToUnicode;
using win16::term::UnicodeToCp1252;

// Besides plain and accented letters, the table holds the edge cases: 0x81, which has no
// character, becomes '?', and the control bytes 0x00 and 0x7F become blanks.
TEST(TermCp1252, BytesBecomeTheirCharactersAndPlainLookAlikes) {
    struct {
        unsigned char byte;
        char32_t unicode;
        char ascii;
    } cases[] = {
        {'A', U'A', 'A'},       {0xF1, U'\u00F1', 'n'}, {0xD1, U'\u00D1', 'N'},
        {0xBF, U'\u00BF', '?'}, {0xA1, U'\u00A1', '!'}, {0xE1, U'\u00E1', 'a'},
        {0x80, U'\u20AC', 'E'}, {0x9F, U'\u0178', 'Y'}, {0x96, U'\u2013', '-'},
        {0x81, U'?', '?'},      {0x00, U' ', ' '},      {0x7F, U' ', ' '},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(Cp1252ToAscii(c.byte), c.ascii) << int(c.byte);
    }
}

TEST(TermCp1252, EveryDefinedPrintableByteComesBackFromItsCharacter) {
    // b is an int because an unsigned char would wrap from 0xFF to 0 and the loop would not end.
    for (int b = 0x20; b <= 0xFF; ++b) {
        char32_t ch = Cp1252ToUnicode(static_cast<unsigned char>(b));
        // '?' marks a byte without a character, so only the real question mark, 0x3F, is checked
        // with that result. 0x7F turns into a blank, which comes back as 0x20.
        if (b == 0x7F || (ch == U'?' && b != '?'))
            continue; // no character of its own
        EXPECT_EQ(UnicodeToCp1252(ch), b) << b;
        char plain = Cp1252ToAscii(static_cast<unsigned char>(b));
        EXPECT_TRUE(plain >= 0x20 && plain < 0x7F) << b;
    }
    EXPECT_EQ(UnicodeToCp1252(U'\u4E00'), 0); // not in the code page
}

} // namespace
