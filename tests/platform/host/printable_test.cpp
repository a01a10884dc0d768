// The printable form of texts from files and the host, as it reaches a
// terminal: controls written visibly, valid UTF-8 kept where the terminal
// reads UTF-8, one line always.
#include "host/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::printable;
using host::TextLocale;

TEST(Printable, ControlsAreEscapedAndTheRestKeptAsTheLocaleReadsIt) {
    struct Case {
        std::string text;
        std::string utf8;      // as shown in a UTF-8 locale
        std::string eight_bit; // as shown in any other
        std::string code_page; // as shown on a console in a code page
    } cases[] = {
        {"\\zeb\\mail\\mail1\\M_000001.MES", "\\zeb\\mail\\mail1\\M_000001.MES",
         "\\zeb\\mail\\mail1\\M_000001.MES", "\\zeb\\mail\\mail1\\M_000001.MES"},
        // An OSC that would retitle the terminal, and a bell.
        {"#:1\x1b]2;owned\x07", "#:1\\x1b]2;owned\\x07", "#:1\\x1b]2;owned\\x07",
         "#:1\\x1b]2;owned\\x07"},
        // A line end never splits the line.
        {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d", "a\\x0ab\\x0dc\\x09d", "a\\x0ab\\x0dc\\x09d"},
        {std::string("nul\0x", 5), "nul\\x00x", "nul\\x00x", "nul\\x00x"},
        {"del\x7f", "del\\x7f", "del\\x7f", "del\\x7f"},
        // Valid UTF-8 stays in a UTF-8 locale; its bytes 0x80-0x9F are C1
        // controls to an 8-bit terminal, glyphs to a code page's console.
        {"Tama\xc3\xb1o", "Tama\xc3\xb1o", "Tama\xc3\xb1o", "Tama\xc3\xb1o"},
        {"\xe2\x82\xac", "\xe2\x82\xac", "\xe2\\x82\xac", "\xe2\x82\xac"},
        // C1 controls: CSI as a code point, and as a single byte.
        {"x\xc2\x9b"
         "2J",
         "x\\xc2\\x9b2J",
         "x\xc2\\x9b"
         "2J",
         "x\xc2\x9b"
         "2J"},
        {"x\x9b"
         "2J",
         "x\\x9b2J", "x\\x9b2J",
         "x\x9b"
         "2J"},
        // Bytes that are no UTF-8: a lone continuation, a cut sequence, an
        // overlong form, a surrogate, a code page 437 name.
        {"\x80", "\\x80", "\\x80", "\x80"},
        {"ab\xe2\x82", "ab\\xe2\\x82", "ab\xe2\\x82", "ab\xe2\x82"},
        {"\xc0\xaf", "\\xc0\\xaf", "\xc0\xaf", "\xc0\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\xed\xa0\\x80", "\xed\xa0\x80"},
        {"M\x81LLER", "M\\x81LLER", "M\\x81LLER", "M\x81LLER"},
        {"\xff\xfe", "\\xff\\xfe", "\xff\xfe", "\xff\xfe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(printable(c.text, TextLocale::Utf8), c.utf8);
        EXPECT_EQ(printable(c.text, TextLocale::EightBit), c.eight_bit);
        EXPECT_EQ(printable(c.text, TextLocale::CodePage), c.code_page);
    }
}

TEST(Printable, EveryControlByteIsEscapedInEveryLocale) {
    for (TextLocale locale : {TextLocale::Utf8, TextLocale::EightBit, TextLocale::CodePage}) {
        for (int c = 0; c < 0xA0; ++c) {
            if ((c >= 0x20 && c < 0x7F) || (c >= 0x80 && locale == TextLocale::CodePage))
                continue;
            const std::string shown = printable(std::string(1, static_cast<char>(c)), locale);
            char want[5];
            std::snprintf(want, sizeof want, "\\x%02x", c);
            EXPECT_EQ(shown, want) << c;
        }
    }
}

// Under a code page every byte from 0x80 is a glyph, C1's included.
TEST(Printable, ACodePageKeepsEveryByteFrom0x80) {
    std::string high;
    for (int c = 0x80; c <= 0xFF; ++c)
        high += static_cast<char>(c);
    EXPECT_EQ(printable(high, TextLocale::CodePage), high);
}

// The start-up's choice is what the texts without a locale are shown in.
TEST(Printable, TheChosenLocaleServesFromThen) {
    const TextLocale before = host::terminal_locale();
    host::choose_terminal_locale(TextLocale::CodePage);
    EXPECT_EQ(printable("\x9b\x1b"), "\x9b\\x1b");
    host::choose_terminal_locale(TextLocale::EightBit);
    EXPECT_EQ(printable("\x9b\x1b"), "\\x9b\\x1b");
    host::choose_terminal_locale(before);
}

// The signal path writes into a fixed room: what does not fit is left off
// whole, never half an escape or half a character.
TEST(Printable, ARoomTooSmallCutsBetweenCharacters) {
    char room[8];
    EXPECT_EQ(host::write_printable("abcdef\x1bxyz", room, 8, TextLocale::Utf8), 6u);
    EXPECT_EQ(std::string(room, 6), "abcdef");
    EXPECT_EQ(host::write_printable("abcde\xc3\xb1\xc3\xb1", room, 8, TextLocale::Utf8), 7u);
    EXPECT_EQ(std::string(room, 7), "abcde\xc3\xb1");
    EXPECT_EQ(host::write_printable("x\x07", room, 4, TextLocale::Utf8), 1u);
    EXPECT_EQ(host::write_printable("abcdef\x9b\x07", room, 8, TextLocale::CodePage), 7u);
    EXPECT_EQ(std::string(room, 7), "abcdef\x9b");
}

} // namespace
