#include "dos/command_tail.h"
#include "dos/console.h"
#include "plain_screen.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Screen = dostest::PlainScreen;

// A terminal of 25 rows with the plainest controls for an alternate screen.
const dos::TerminalKind kScreenTerminal{"screen-256color", 25, false};

TEST(Console, ItemThatDoesNotFitStartsNewLine) {
    Screen s;
    s.con.print(std::string(70, 'a'));
    s.con.print(std::string(11, 'b')); // 11 > 10 columns left
    EXPECT_EQ(s.text(), std::string(70, 'a') + "\r\n" + std::string(11, 'b'));
    EXPECT_EQ(s.con.column(), 12);
}

TEST(Console, ItemThatJustFitsStaysAndFullLineWrapsOnce) {
    Screen s;
    s.con.print(std::string(70, 'a'));
    s.con.print(std::string(10, 'b'));
    s.con.end_line(); // the line is full: one line end, no blank line
    s.con.print("c");
    EXPECT_EQ(s.text(), std::string(70, 'a') + std::string(10, 'b') + "\r\nc");
}

TEST(Console, LongItemAtColumnOneWrapsAtColumn80) {
    Screen s;
    s.con.print(std::string(170, 'x'));
    EXPECT_EQ(s.text(),
              std::string(80, 'x') + "\r\n" + std::string(80, 'x') + "\r\n" + std::string(10, 'x'));
    EXPECT_EQ(s.con.column(), 11);
}

TEST(Console, PlainClearWritesNothingAndHomesTheCursor) {
    Screen s;
    s.con.print("abc");
    s.con.clear();
    s.con.print("d");
    EXPECT_EQ(s.text(), "abcd");
    EXPECT_EQ(s.con.column(), 2);
}

TEST(Console, TerminalClearBlanksRowsOneTo24OnlyInTheAlternateScreen) {
    std::string out;
    {
        dos::Console con(
            dos::Console::Mode::Terminal, [&](std::string_view s) { out += s; }, kScreenTerminal);
        con.clear();
        con.print("T");
        EXPECT_NE(out.find("\033[1;1HT"), std::string::npos) << "an item shows at once";
        con.end_line();
        EXPECT_EQ(out.find("\033[?1049l"), std::string::npos) << "the screen is held until the end";
    }
    EXPECT_EQ(out.find("\033[?1049h\033[1;24r"), 0U)
        << "alternate screen first, then the scroll region rows 1 to 24";
    EXPECT_NE(out.find("\033[24;1H\033[K"), std::string::npos);
    EXPECT_EQ(out.find("\033[25;"), std::string::npos) << "row 25 is left alone";
    EXPECT_NE(out.find("\033[1;1HT\r\n"), std::string::npos);
    const std::string give_back = "\033[1;25r\033[?1049l";
    EXPECT_EQ(out.substr(out.size() - give_back.size()), give_back)
        << "the region ends, then the user's own screen comes back";
    EXPECT_EQ(out.find("\033[?1049h", 1), std::string::npos) << "the screen is taken once";
}

TEST(Console, TerminalCloseGivesTheScreenBackOnceAndOutputAfterItTakesItAgain) {
    std::string out;
    dos::Console con(
        dos::Console::Mode::Terminal, [&](std::string_view s) { out += s; }, kScreenTerminal);
    con.close();
    EXPECT_EQ(out, "") << "a console that wrote nothing leaves the screen alone";
    con.print("x");
    con.close();
    con.close();
    EXPECT_EQ(out, "\033[?1049h\033[1;24r\033[1;1Hx\033[1;25r\033[?1049l");
}

// vt100 has no alternate screen: the console is drawn on the user's own
// screen, and when it ends the cursor stands on the line after the
// console's last for the shell. Its padding ($<5>) is never sent.
TEST(Console, TerminalWithoutAlternateScreenDrawsOnTheUsersOwn) {
    std::string out;
    {
        dos::Console con(
            dos::Console::Mode::Terminal, [&](std::string_view s) { out += s; },
            dos::TerminalKind{"vt100", 25, false});
        con.clear();
        con.print("T");
        con.end_line();
        con.print("x");
    }
    EXPECT_EQ(out.find("$<"), std::string::npos) << out;
    EXPECT_EQ(out.find("\033[?1049"), std::string::npos) << out;
    EXPECT_EQ(out.rfind("\033[1;24r\033[1;1H", 0), 0U) << out;
    const std::string end = "T\r\nx\033[1;25r\033[3;1H";
    EXPECT_EQ(out.substr(out.size() - end.size()), end)
        << "the whole screen scrolls again, the cursor below row 2";
}

// Every byte is one cell and shows as its code page 437 glyph: in UTF-8,
// or as an ASCII look-alike; no byte ever reaches the terminal as a control.
// A terminal the database does not know gets no controls at all.
TEST(Console, EveryByteShowsAsAGlyphInItsCell) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "plain");
        std::string out;
        dos::Console con(
            dos::Console::Mode::Terminal, [&](std::string_view s) { out += s; },
            dos::TerminalKind{"no-such-terminal", 25, utf8});
        con.print(all);
        con.close();
        EXPECT_EQ(con.column(), 17) << "256 cells: three lines of 80 and 16";
        std::string cells = out;
        for (std::size_t at; (at = cells.find("\r\n")) != std::string::npos;)
            cells.erase(at, 2);
        for (unsigned char c : cells)
            EXPECT_TRUE(c >= 0x20 && c != 0x7f && (utf8 || c < 0x80)) << int(c);
        if (utf8) {
            EXPECT_NE(cells.find("\u263a"), std::string::npos) << "01 is a smiling face";
            EXPECT_NE(cells.find("\u2302\u00c7"), std::string::npos) << "7F, 80";
            EXPECT_EQ(cells.find("\xc2\x9b"), std::string::npos) << "no C1 control";
            EXPECT_EQ(cells.substr(cells.size() - 5), "\u25a0\u00a0") << "FE, FF";
        } else {
            EXPECT_EQ(cells.size(), 256U);
            EXPECT_EQ(cells.substr(0x20, 0x5f), all.substr(0x20, 0x5f)) << "ASCII as it is";
        }
    }
}

// The console keeps a copy of its rows: a screen taken again shows them, and
// the cursor where it stood, also after the rows scrolled.
TEST(Console, ScreenTakenAgainShowsTheRowsItHeld) {
    std::string out;
    dos::Console con(
        dos::Console::Mode::Terminal, [&](std::string_view s) { out += s; }, kScreenTerminal);
    con.clear();
    for (int line = 1; line <= 30; ++line) {
        con.print("line " + std::to_string(line));
        con.end_line();
    }
    con.print("abc");
    con.close();
    out.clear();
    con.print("d");
    EXPECT_EQ(out.rfind("\033[?1049h\033[1;24r\033[1;1Hline 8\033[K\033[2;1Hline 9\033[K", 0), 0U)
        << out;
    const std::string end = "\033[24;1Habcd\033[K\033[24;1Habcd";
    EXPECT_EQ(out.substr(out.size() - end.size()), end) << "the last row, then the cursor after d";
}

TEST(Console, PlainCloseWritesPendingOutputAndNoControl) {
    std::string out;
    dos::Console con(dos::Console::Mode::Plain, [&](std::string_view s) { out += s; });
    con.clear();
    con.print("abc");
    con.close();
    EXPECT_EQ(out, "abc");
}

TEST(CommandTail, HostArgumentsJoinedWithOneBlank) {
    const char* argv[] = {"zebstrip", "/C:N0CALL", "/F:LIST", "TXT"};
    EXPECT_EQ(dos::command_tail_from_args(4, argv), "/C:N0CALL /F:LIST TXT");
    EXPECT_EQ(dos::command_tail_from_args(1, argv), "");
}

} // namespace
