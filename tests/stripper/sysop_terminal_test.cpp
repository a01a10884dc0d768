// zebstrip typed at an interactive shell in a real terminal under tmux, as a
// sysop runs it: the run's screen is the terminal's alternate screen, so the
// shell's earlier lines are there again when it ends.

#include "../term/terminal_restore_check.h"
#include "../term/tmux_session.h"
#include "test_drive.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zebtest::crlf;
using zebtest::TestDrive;

const std::string kTitle = "ZEBS Header Stripper Version 5.14a - 051792";

// A bash in the drive's root with zebstrip's drive set to it; earlier output
// on its screen that a run must leave alone.
struct SysopShell {
    TestDrive drive;
    TmuxSession tmux{80, 25};

    std::vector<std::string> before; // the rows above the prompt of the zebstrip command

    explicit SysopShell(const std::string& term = "xterm-256color",
                        const std::string& locale = "C.UTF-8") {
        tmux.StartShell(MakeTempDir(), {"PS1=$ ", "TERM=" + term, "LC_ALL=" + locale,
                                        "ZEBSTRIP_DRIVE=" + drive.root().string()});
        EXPECT_TRUE(tmux.WaitForText("$")) << tmux.Screen();
        Type("cd " + ShellQuote(drive.root().string()) +
             " && echo earlier-one && echo earlier-two");
        EXPECT_TRUE(tmux.WaitForText("earlier-two\n$")) << tmux.Screen();
        before = tmux.ScreenLines();
        while (!before.empty() && before.back() != "$")
            before.pop_back();
        if (!before.empty())
            before.pop_back();
    }
    void Type(const std::string& command) {
        tmux.Literal(command);
        tmux.Keys("Enter");
    }
    // Runs zebstrip with the arguments (shell words) and waits for the prompt after it.
    void Run(const std::string& args) {
        Type(ShellQuote(ZEBSTRIP_EXE) + " " + args + "; echo zebstrip-ended-$?");
    }
    bool Ended() { return tmux.WaitForText("zebstrip-ended-0"); }
    // The rows above the command are as they were before it ran.
    void ExpectEarlierRowsKept() {
        std::vector<std::string> now = tmux.ScreenLines();
        ASSERT_GE(now.size(), before.size() + 1);
        EXPECT_EQ(std::vector<std::string>(now.begin(), now.begin() + before.size()), before)
            << tmux.Screen();
        EXPECT_EQ(now[before.size()].rfind("$ " + ShellQuote(ZEBSTRIP_EXE), 0), 0U)
            << "the command's own row follows them";
    }
};

TEST(SysopTerminal, RunOverMessagesLeavesTheShellScreenAsItWas) {
    SKIP_WITHOUT_TMUX();
    SysopShell sh;
    for (const char* n : {"1", "2", "3"})
        sh.drive.put(std::string("zeb/mail/mail") + n + "/M_00000" + n + ".MES",
                     crlf({"h", "R:a", "R:b", "body"}));
    sh.drive.put("LIST.TXT", crlf({"R:x @:N0CALL #:1", "R:x @:N0CALL #:2", "R:x @:N0CALL #:3"}));
    sh.Run("/C:N0CALL '/F:\\LIST.TXT'");
    ASSERT_TRUE(sh.Ended()) << sh.tmux.Screen();
    sh.ExpectEarlierRowsKept();
    std::string screen = sh.tmux.Screen();
    EXPECT_EQ(screen.find(kTitle), std::string::npos) << "the run's screen is gone: " << screen;
    EXPECT_EQ(screen.find("...rewriting"), std::string::npos) << screen;
    EXPECT_NE(screen.find("$?\nzebstrip: 3 messages rewritten, list file \\LIST.TXT deleted\n"
                          "zebstrip-ended-0"),
              std::string::npos)
        << "one summary line after the screen is back: " << screen;
    EXPECT_EQ(sh.tmux.Query("#{alternate_on}"), "0");
    EXPECT_EQ(sh.drive.get("zeb/mail/mail2/M_000002.MES"), crlf({"h", "R:b", "body"}));
    EXPECT_FALSE(sh.drive.exists("LIST.TXT"));
}

TEST(SysopTerminal, FailingRunTellsWhichFileAndWhyAfterTheScreenIsBack) {
    SKIP_WITHOUT_TMUX();
    SysopShell sh;
    sh.drive.put("zeb/mail/mail1/M_000001.MES", crlf({"h", "R:a", "R:b", "body"}));
    sh.drive.put("zeb/mail/mail2/M_000012.MES", crlf({"h"})); // mail2 is there, message 2 not
    sh.drive.put("LIST.TXT", crlf({"R:x @:N0CALL #:1", "R:x @:N0CALL #:2", "R:x @:N0CALL #:3"}));
    sh.Run("/C:N0CALL '/F:\\LIST.TXT'");
    ASSERT_TRUE(sh.Ended()) << sh.tmux.Screen();
    sh.ExpectEarlierRowsKept();
    std::string screen = sh.tmux.Screen();
    // The last line is longer than the pane is wide: rows joined again.
    std::string joined = screen;
    std::erase(joined, '\n');
    EXPECT_NE(joined.find("$?zebstrip: failure 53 at 10930 (file not found): "
                          "\\zeb\\mail\\mail2\\M_000002.MES"
                          "zebstrip: ended by failure 53 at 10930 after 1 message rewritten; the "
                          "rest of the list file (18 of 54 bytes) was not looked at; list file "
                          "\\LIST.TXT deleted"
                          "zebstrip-ended-0"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find(" 53            10930"), std::string::npos)
        << "the failure line was on the run's own screen: " << screen;
}

TEST(SysopTerminal, RedirectedOutputKeepsTheScreenTextAndTheTerminalGetsTheReport) {
    SKIP_WITHOUT_TMUX();
    SysopShell sh;
    sh.drive.put("zeb/mail/mail1/M_000001.MES", crlf({"h", "R:a", "R:b", "body"}));
    sh.drive.put("LIST.TXT", crlf({"R:x @:N0CALL #:1"}));
    sh.Run("/C:N0CALL '/F:\\LIST.TXT' > screen.log");
    ASSERT_TRUE(sh.Ended()) << sh.tmux.Screen();
    EXPECT_EQ(sh.drive.get("screen.log"), kTitle + "\r\n...processing \\LIST.TXT\r\n"
                                                   "...rewriting  \\zeb\\mail\\mail1\\M_000001.MES")
        << "plain bytes, no terminal control";
    EXPECT_TRUE(sh.tmux.WaitForText("zebstrip: 1 message rewritten, list file \\LIST.TXT deleted"))
        << sh.tmux.Screen();
}

TEST(SysopTerminal, TitleDisplayHoldsItsOwnScreenUntilTheKey) {
    SKIP_WITHOUT_TMUX();
    SysopShell sh;
    sh.Run("/V");
    ASSERT_TRUE(sh.tmux.WaitForText(kTitle + " ...any key to continue_")) << sh.tmux.Screen();
    EXPECT_EQ(sh.tmux.Query("#{alternate_on}"), "1");
    EXPECT_EQ(sh.tmux.Screen().find("earlier-one"), std::string::npos)
        << "the title display is a screen of its own";
    sh.tmux.Literal("x");
    ASSERT_TRUE(sh.Ended()) << sh.tmux.Screen();
    sh.ExpectEarlierRowsKept();
    std::string screen = sh.tmux.Screen();
    EXPECT_EQ(screen.find(kTitle), std::string::npos) << screen;
    EXPECT_EQ(sh.tmux.Query("#{alternate_on}"), "0");
}

// Ctrl-Z while the title display waits: the shell gets its screen and line
// mode back; after fg the program takes its screen and raw keyboard again,
// so that one key without Enter ends the wait.
TEST(SysopTerminal, StopAndContinueWhileWaitingForTheKey) {
    SKIP_WITHOUT_TMUX();
    SysopShell sh;
    sh.Run("/V");
    ASSERT_TRUE(sh.tmux.WaitForText(kTitle + " ...any key to continue_")) << sh.tmux.Screen();
    sh.tmux.Keys("C-z");
    ASSERT_TRUE(sh.tmux.WaitForText("Stopped")) << sh.tmux.Screen();
    EXPECT_TRUE(sh.tmux.WaitForQuery("#{alternate_on}", "0"));
    sh.Type("fg; echo zebstrip-ended-$?");
    ASSERT_TRUE(sh.tmux.WaitForQuery("#{alternate_on}", "1")) << sh.tmux.Screen();
    sh.tmux.Literal("x");
    ASSERT_TRUE(sh.Ended()) << sh.tmux.Screen();
    EXPECT_EQ(sh.tmux.Query("#{alternate_on}"), "0");
}

// Ctrl-Z and fg while the title display waits, on terminals with and
// without an alternate screen and in a UTF-8 and a plain locale: the
// console's screen comes back as it was, title, prompt and cursor, from the
// console's copy of its rows (the alternate screen is blank when taken
// again; on the user's own screen the shell's lines are wiped by the rows
// drawn again). One key then ends the wait.
TEST(SysopTerminal, StopAndContinueRepaintTheTitleDisplayOnEveryTerminal) {
    SKIP_WITHOUT_TMUX();
    struct Terminal {
        const char* term;
        bool alternate; // has an alternate screen in its terminfo entry
    };
    const std::string shown = kTitle + " ...any key to continue_";
    for (const Terminal& t :
         {Terminal{"xterm-256color", true}, Terminal{"screen-256color", true},
          Terminal{"linux", false}, Terminal{"vt220", false}, Terminal{"vt100", false}}) {
        for (const char* locale : {"C", "C.UTF-8"}) {
            SCOPED_TRACE(std::string(t.term) + " " + locale);
            SysopShell sh(t.term, locale);
            sh.Run("/V");
            ASSERT_TRUE(sh.tmux.WaitForText(shown)) << sh.tmux.Screen();
            EXPECT_EQ(sh.tmux.Query("#{alternate_on}"), t.alternate ? "1" : "0");
            if (!t.alternate) {
                EXPECT_EQ(sh.tmux.ScreenLines().front(), shown) << "drawn from row 1";
            }
            sh.tmux.Keys("C-z");
            ASSERT_TRUE(sh.tmux.WaitForText("Stopped")) << sh.tmux.Screen();
            EXPECT_EQ(sh.tmux.Query("#{alternate_on}"), "0");
            sh.Type("fg; echo zebstrip-ended-$?");
            ASSERT_TRUE(sh.tmux.WaitForQuery("#{cursor_x},#{cursor_y}",
                                             std::to_string(shown.size()) + ",0"))
                << sh.tmux.Screen();
            EXPECT_EQ(sh.tmux.Query("#{alternate_on}"), t.alternate ? "1" : "0");
            std::vector<std::string> rows = sh.tmux.ScreenLines();
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.front(), shown) << sh.tmux.Screen();
            for (std::size_t row = 1; row < rows.size() && row < 24; ++row)
                EXPECT_EQ(rows[row], "") << "row " << row + 1 << ": " << sh.tmux.Screen();
            sh.tmux.Literal("x");
            ASSERT_TRUE(sh.Ended()) << sh.tmux.Screen();
            EXPECT_EQ(sh.tmux.Query("#{alternate_on}"), "0");
        }
    }
}

} // namespace
