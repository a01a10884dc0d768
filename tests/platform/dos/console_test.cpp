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
