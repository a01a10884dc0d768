// The terminal's bytes as input events: every key form the decoder knows, Alt
// as a leading Esc, both mouse report forms, the terminal description's own
// strings, and what becomes of sequences cut short or too long.
#include "term/key_decoder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using win16::InputEvent;
using win16::term::DecodeInput;
using win16::term::DescribedKey;
using win16::term::InputDecoder;

std::string Describe(const std::vector<InputEvent>& events) {
    std::string text;
    for (const InputEvent& event : events) {
        if (!text.empty())
            text += " | ";
        using Kind = InputEvent::Kind;
        switch (event.kind) {
        case Kind::Key:
            text += win16::DescribeKey(event);
            break;
        case Kind::MouseDown:
            text += "down";
            break;
        case Kind::MouseUp:
            text += "up";
            break;
        case Kind::MouseMove:
            text += "move";
            break;
        case Kind::WheelUp:
            text += "wheelup";
            break;
        case Kind::WheelDown:
            text += "wheeldown";
            break;
        default:
            text += "other";
            break;
        }
        if (event.kind != Kind::Key)
            text.append(" ")
                .append(std::to_string(event.col))
                .append(" ")
                .append(std::to_string(event.row));
    }
    return text;
}

struct Case {
    const char* bytes;
    const char* events;
};

// The bytes as C escapes, for the messages of a failed case.
void PrintTo(const Case& c, std::ostream* out) {
    for (const char* p = c.bytes; *p; ++p) {
        unsigned char byte = static_cast<unsigned char>(*p);
        char text[8];
        std::snprintf(text, sizeof text, byte < 0x20 || byte >= 0x7F ? "\\x%02x" : "%c", byte);
        *out << text;
    }
    *out << " -> " << c.events;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return std::string("case").append(std::to_string(info.index));
}

// What the VT220, xterm, rxvt and the Linux console send for the keys.
const Case kKeyForms[] = {
    {"\x1b[A", "Up"},
    {"\x1bOA", "Up"},
    {"\x1b[B\x1b[C\x1b[D", "Down | Right | Left"},
    {"\x1b[1;5A", "Ctrl+Up"},
    {"\x1b[1;2B", "Shift+Down"},
    {"\x1b[H\x1bOH\x1b[1~\x1b[7~", "Home | Home | Home | Home"},
    {"\x1b[F\x1bOF\x1b[4~\x1b[8~", "End | End | End | End"},
    {"\x1b[5~\x1b[6~", "PgUp | PgDn"},
    {"\x1b[5;5~\x1b[6;5~", "Ctrl+PgUp | Ctrl+PgDn"},
    {"\x1b[2~\x1b[3~", "Insert | Delete"},
    {"\x1bOP\x1bOQ\x1bOR\x1bOS", "F1 | F2 | F3 | F4"},
    {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "F1 | F2 | F3 | F4 | F5"},
    {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "F6 | F7 | F8 | F9 | F10"},
    {"\x1b[23~\x1b[24~", "F11 | F12"},
    {"\x1b[[A\x1b[[E", "F1 | F5"},
    {"\x1b[1;3S", "Alt+F4"},
    {"\x1bO3S", "Alt+F4"},
    {"\x1b[Z", "Shift+Tab"},
    {"\x1bOM", "Enter"},
    {"\r\n\t", "Enter | Enter | Tab"},
    {"\x7f\b", "Backspace | Backspace"},
    {" x", "Space | Char 78"},
    {"\x01\x1a", ""}, // other control keys type nothing here
    {"\x1b", "Esc"},
    {"\x1b\x1b", "Esc | Esc"},
    {"\x1b\x1b[A", "Esc | Up"},
    {"\x1b"
     "b",
     "Alt+Char 62"},
    {"\x1bS\x1b\r", "Alt+Char 53 | Alt+Enter"},
    {"\x1bO", "Alt+Char 4F"},
    {"\x1b[", "Alt+Char 5B"},
    {"\x1b[\x01", "Alt+Char 5B"},
    {"\x1b[99~\x1b[?1;2c\x1b[I", ""}, // unknown keys and terminal answers
    // Too long to be a key: dropped whole, also the part after the cut.
    {"\x1b[1111111111111111111111111111111111111111111~x", "Char 78"},
};

// Classic reports: button + 32, column + 33, row + 33; SGR: button;col;row M
// or m, 1-based.
const Case kMouseForms[] = {
    {"\x1b[M\x20\x2a\x26\x1b[M\x23\x2a\x26", "down 9 5 | up 9 5"},
    {"\x1b[M\x20\x24\x25\x1b[M\x40\x27\x25\x1b[M\x23\x27\x25", "down 3 4 | move 6 4 | up 6 4"},
    {"\x1b[M\x60\x23\x23\x1b[M\x61\x23\x24", "wheelup 2 2 | wheeldown 2 3"},
    {"\x1b[M\x40\x27\x25", ""},                   // movement without the button
    {"\x1b[M\x22\x27\x25\x1b[M\x23\x27\x25", ""}, // the right button
    {"\x1b[<0;10;6M\x1b[<0;10;6m", "down 9 5 | up 9 5"},
    {"\x1b[<0;4;5M\x1b[<32;7;5M\x1b[<0;7;5m", "down 3 4 | move 6 4 | up 6 4"},
    {"\x1b[<64;3;3M\x1b[<65;3;4M", "wheelup 2 2 | wheeldown 2 3"},
    {"\x1b[<2;3;3M\x1b[<2;3;3m\x1b[<1;3;3M", ""},
    {"\x1b[<0;200;60M", "down 199 59"},
    // Cut short: nothing, neither a click nor keys.
    {"\x1b[M\x20", ""},
    {"\x1b[M\x20\x2a", ""},
    {"\x1b[<0;10", ""},
    {"\x1b[<0;10;6", ""},
    // The click that once arrived as a letter: coordinates that read as
    // "O" and "[" are still a click.
    {"\x1b[M\x20O[\x1b[M\x23O[", "down 46 58 | up 46 58"},
};

class DecodeTable : public testing::TestWithParam<Case> {};

TEST_P(DecodeTable, BytesBecomeTheseEvents) {
    const Case& c = GetParam();
    EXPECT_EQ(Describe(DecodeInput(c.bytes, true)), c.events);
    // Every split of the bytes over two reads gives the same events.
    std::string bytes = c.bytes;
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        InputDecoder decoder(true);
        std::vector<InputEvent> events;
        decoder.Feed(std::string_view(bytes).substr(0, cut), events);
        decoder.Feed(std::string_view(bytes).substr(cut), events);
        decoder.Flush(events);
        EXPECT_EQ(Describe(events), c.events) << "cut after " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, DecodeTable, testing::ValuesIn(kKeyForms), CaseName);
INSTANTIATE_TEST_SUITE_P(Mouse, DecodeTable, testing::ValuesIn(kMouseForms), CaseName);

// A mouse report the wait cuts in two, at every byte: the part before the
// wait and the part after give no keys, and the keys typed after it are keys.
TEST(Decode, AReportCutByTheWaitGivesNoKeys) {
    const char* reports[] = {
        "\x1b[M\x20\x2a\x26", // classic press
        "\x1b[M\x23O[",       // classic release at cells that read as "O" and "["
        "\x1b[<0;12;5M",      // SGR press
        "\x1b[<0;120;45m",    // SGR release
    };
    for (const char* report : reports) {
        std::string bytes = report;
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(testing::Message()
                         << Describe(DecodeInput(report, true)) << " cut after " << cut);
            InputDecoder decoder(true);
            std::vector<InputEvent> events;
            decoder.Feed(std::string_view(bytes).substr(0, cut), events);
            decoder.Flush(events);
            // The lone Esc and Esc [ are given out at the wait, as ever.
            EXPECT_EQ(Describe(events), cut == 1 ? "Esc" : cut == 2 ? "Alt+Char 5B" : "");
            events.clear();
            decoder.Feed(std::string(bytes.substr(cut)) + "ab", events);
            decoder.Flush(events);
            EXPECT_EQ(Describe(events), "Char 61 | Char 62");
        }
    }
}

// What follows the wait is dropped only as far as it can be the rest of a
// report; the first byte that cannot is read afresh.
TEST(Decode, AfterTheWaitOnlyTheReportsRestIsDropped) {
    const struct {
        const char* before;
        const char* after;
        const char* events; // of the bytes after the wait
    } cases[] = {
        {"\x1b[<0;1", "2x", "Char 78"},
        {"\x1b[<0;1", "\x1b[A", "Up"},
        {"\x1b[<", "0;1;1Mx", "Char 78"},
        {"\x1b[M\x20", "xyz", "Char 7A"}, // two bytes were missing
        {"\x1b[M", "\x1b[Ax", "Char 78"}, // any byte can be a classic report's
        {"\x1b", "[5", "Char 5B | Char 35"},
        {"\x1b", "[A", "Char 5B | Char 41"},
        {"\x1b", "[<1;2x", "Char 5B | Char 3C | Char 31 | Char 3B | Char 32 | Char 78"},
        {"\x1b[", "<1;2;3;4M",
         "Char 3C | Char 31 | Char 3B | Char 32 | Char 3B | Char 33 | "
         "Char 3B | Char 34 | Char 4D"},
        {"\x1b[", "Ox", "Char 4F | Char 78"},
        {"\x1b[", "Mabcd", "Char 64"},
        {"\x1b", "[Mabcd", "Char 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before + 1 << " / " << c.after);
        InputDecoder decoder(true);
        std::vector<InputEvent> events;
        decoder.Feed(c.before, events);
        decoder.Flush(events);
        events.clear();
        decoder.Feed(c.after, events);
        decoder.Flush(events);
        EXPECT_EQ(Describe(events), c.events);
    }
}

TEST(Decode, CharactersInUtf8AndInOneByteLocales) {
    const struct {
        const char* bytes;
        bool utf8;
        const char* events;
    } cases[] = {
        {"\xc3\xb1", true, "Char F1"},
        {"\xe2\x82\xac", true, "Char 80"},     // the euro sign, 0x80 in code page 1252
        {"\xe2\x98\x83", true, ""},            // a snowman: none in code page 1252
        {"\xc3", true, ""},                    // cut short
        {"\xc3x", true, "Char 78"},            // broken: the byte after starts afresh
        {"\xff\x80", true, ""},                // bytes that start nothing
        {"\x1b\xc3\xb1", true, "Alt+Char F1"}, // Alt with a character beyond ASCII
        {"\xf1", false, "Char F1"},
        {"\x9b", false, ""}, // an 8-bit control
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Describe(DecodeInput(c.bytes, c.utf8)), c.events);
    }
}

TEST(Decode, TheTerminalDescriptionsStringsComeFirst) {
    std::vector<DescribedKey> described = {
        {"\x1bOx", VK_F10, {}},              // vt100's F10
        {"\x1b\t", VK_TAB, {.shift = true}}, // the Linux console's Shift+Tab
        {"\x1b[L", VK_INSERT, {}},           // ansi's Insert
        {"\x1b[M", VK_F1, {}},               // a mouse report form is never a key
        {"\x1b[<", VK_F2, {}},
        {"", VK_F3, {}},
    };
    EXPECT_EQ(Describe(DecodeInput("\x1bOx\x1b\t\x1b[L", true, described)),
              "F10 | Shift+Tab | Insert");
    EXPECT_EQ(Describe(DecodeInput("\x1b[M\x20\x2a\x26\x1b[<0;10;6m", true, described)),
              "down 9 5 | up 9 5");
    // Without the description, the same bytes are what they are elsewhere.
    EXPECT_EQ(Describe(DecodeInput("\x1bOx\x1b\t", true)), "Alt+Tab");
}

TEST(Decode, AnEscapeIsHeldUntilTheWaitIsOver) {
    InputDecoder decoder(true);
    std::vector<InputEvent> events;
    decoder.Feed("\x1b", events);
    EXPECT_TRUE(decoder.Holding());
    EXPECT_TRUE(events.empty());
    decoder.Feed("[6", events);
    EXPECT_TRUE(events.empty());
    decoder.Feed("~", events);
    EXPECT_EQ(Describe(events), "PgDn");
    EXPECT_FALSE(decoder.Holding());
    events.clear();
    decoder.Feed("\x1b", events);
    decoder.Flush(events);
    EXPECT_EQ(Describe(events), "Esc");
    EXPECT_FALSE(decoder.Holding());
}

} // namespace
