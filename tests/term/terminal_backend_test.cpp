// The terminal back end on its own, through the small echo program under
// tmux: what each terminal key and mouse report becomes, how code page 1252
// text appears, a terminal too small and a resize, and the terminal put back
// on every way out.
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "terminal_restore_check.h"
#include "tmux_session.h"

namespace {

std::vector<std::string> LogLines(const std::string& dir) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(dir + "/events.log"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Starts the echo program and waits for its first full screen (the mark in
// the bottom-right cell); `term` empty keeps tmux's own terminal type.
void StartEcho(TmuxSession& session, const std::string& term, const std::string& lang = "C.UTF-8") {
    std::string dir = MakeTempDir();
    std::vector<std::string> env = {"LANG=" + lang, "LC_ALL=" + lang};
    if (!term.empty())
        env.push_back("TERM=" + term);
    session.Start(dir, env, {TERM_ECHO_PATH, dir + "/events.log"});
    ASSERT_TRUE(session.WaitForText("ultimo: nada")) << session.Screen();
}

// Each key is sent once the one before has shown on screen, so that no Esc
// can run into the key after it.
struct KeyCase {
    const char* tmux;
    const char* event;
};
const KeyCase kKeys[] = {
    {"Down", "Down"},         {"Up", "Up"},
    {"Left", "Left"},         {"Right", "Right"},
    {"Home", "Home"},         {"End", "End"},
    {"PPage", "PgUp"},        {"NPage", "PgDn"},
    {"C-PPage", "Ctrl+PgUp"}, {"C-NPage", "Ctrl+PgDn"},
    {"Tab", "Tab"},           {"BTab", "Shift+Tab"},
    {"Enter", "Enter"},       {"Space", "Space"},
    {"F10", "F10"},           {"F4", "F4"},
    {"M-F4", "Alt+F4"},       {"M-b", "Alt+Char 62"},
    {"M-S", "Alt+Char 53"},   {"Escape", "Esc"},
    {"x", "Char 78"},         {"BSpace", "Backspace"},
};

class TermKeys : public testing::TestWithParam<const char*> {};

TEST_P(TermKeys, TerminalKeysAndMouseReportsBecomeInputEvents) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(80, 25);
    ASSERT_NO_FATAL_FAILURE(StartEcho(session, GetParam()));
    std::vector<std::string> expected;
    for (const KeyCase& key : kKeys) {
        session.Keys(key.tmux);
        ASSERT_TRUE(session.WaitForText(std::string("ultimo: ") + key.event + "  "))
            << key.tmux << "\n"
            << session.Screen();
        expected.push_back(key.event);
    }
    // A typed n with tilde arrives as its code page 1252 byte.
    session.Literal("\xC3\xB1");
    ASSERT_TRUE(session.WaitForText("ultimo: Char F1")) << session.Screen();
    expected.push_back("Char F1");

    // Click, drag with the button held, release, and the wheel as steps.
    session.Click(9, 5);
    ASSERT_TRUE(session.WaitForText("ultimo: up 9 5")) << session.Screen();
    session.MouseButton(0, false, 3, 4);
    session.MouseButton(32, false, 6, 4);
    session.MouseButton(0, true, 6, 4);
    ASSERT_TRUE(session.WaitForText("ultimo: up 6 4")) << session.Screen();
    session.MouseButton(64, false, 2, 2);
    ASSERT_TRUE(session.WaitForText("ultimo: wheelup 2 2")) << session.Screen();
    session.MouseButton(65, false, 2, 3);
    ASSERT_TRUE(session.WaitForText("ultimo: wheeldown 2 3")) << session.Screen();
    for (const char* line :
         {"down 9 5", "up 9 5", "down 3 4", "move 6 4", "up 6 4", "wheelup 2 2", "wheeldown 2 3"})
        expected.push_back(line);

    session.Keys("q");
    EXPECT_EQ(session.WaitForExit(), 0);
    expected.push_back("Char 71");
    // Nothing more and nothing less than the keys sent.
    EXPECT_EQ(LogLines(session.dir()), expected);
    ExpectTerminalRestored(session);
}

// tmux's own terminal type (mouse reports in the classic form) and xterm's
// (SGR reports, extended key names in the description).
INSTANTIATE_TEST_SUITE_P(TerminalTypes, TermKeys, testing::Values("", "xterm-256color"));

TEST(TermScreen, Cp1252TextShowsAsItsCharactersOrPlainLetters) {
    SKIP_WITHOUT_TMUX();
    struct {
        const char* lang;
        const char* shown;
    } cases[] = {
        {"C.UTF-8", "Tama\xC3\xB1o \xC2\xBF Que tal ? \xC2\xA1 Hola ! \xE2\x82\xAC"},
        {"C", "Tamano ? Que tal ? ! Hola ! E"},
    };
    for (const auto& c : cases) {
        TmuxSession session(80, 25);
        ASSERT_NO_FATAL_FAILURE(StartEcho(session, "", c.lang));
        EXPECT_TRUE(session.WaitForText(c.shown)) << c.lang << "\n" << session.Screen();
        session.Keys("q");
        EXPECT_EQ(session.WaitForExit(), 0);
    }
}

TEST(TermScreen, SelectionFocusAndMnemonicsStandOutInColourAndInMonochrome) {
    SKIP_WITHOUT_TMUX();
    struct {
        const char* term;
        const char* selection; // how row 4, the selected row, starts
        const char* focus;     // and the focused button on row 5
        const char* mnemonic;  // the marked mnemonic letter on row 1
    } cases[] = {
        {"", "\033[44mfila elegida", "\033[40m[ Foco ]", "\033[4mV"},
        {"xterm-mono", "\033[7mfila elegida", "7m[ Foco ]", "\033[4mV"},
        // The Linux console cannot underline in colour (ncv): bold red.
        {"linux", "\033[44mfila elegida", "\033[40m[ Foco ]", "\033[31mV"},
    };
    for (const auto& c : cases) {
        TmuxSession session(80, 25);
        ASSERT_NO_FATAL_FAILURE(StartEcho(session, c.term));
        std::vector<std::string> lines = session.ScreenLinesWithAttributes();
        ASSERT_GE(lines.size(), 6u);
        EXPECT_NE(lines[4].find(c.selection), std::string::npos) << c.term << ": " << lines[4];
        EXPECT_NE(lines[5].find(c.focus), std::string::npos) << c.term << ": " << lines[5];
        EXPECT_NE(lines[1].find(c.mnemonic), std::string::npos) << c.term << ": " << lines[1];
        session.Keys("q");
        EXPECT_EQ(session.WaitForExit(), 0);
    }
}

TEST(TermScreen, SmallTerminalShowsTheTopLeftAndFollowsResizes) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(60, 20);
    std::string dir = MakeTempDir();
    session.Start(dir, {"LANG=C.UTF-8"}, {TERM_ECHO_PATH, dir + "/events.log"});
    ASSERT_TRUE(session.WaitForText("Eco de teclas")) << session.Screen();
    std::vector<std::string> lines = session.ScreenLines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[3].rfind(" Tama\xC3\xB1o", 0), 0u) << lines[3];
    EXPECT_EQ(session.Screen().find("ultimo:"), std::string::npos); // row 24 is cut off
    // The caption row says that the terminal is too small.
    EXPECT_TRUE(lines[0].ends_with(" 60x20 < 80x24")) << lines[0];

    session.Resize(90, 30);
    ASSERT_TRUE(session.WaitForText("ultimo: resize 90 30")) << session.Screen();
    lines = session.ScreenLines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[29].size(), 90u);
    EXPECT_EQ(lines[29].back(), '#') << lines[29];
    EXPECT_EQ(lines[0].find(" < 80x24 "), std::string::npos) << lines[0];

    // Smaller than the least screen the stand-in lays out: the grid stays 80 x 24.
    session.Resize(70, 22);
    // Its last rows are cut off, so the event is read from the log.
    ASSERT_TRUE(session.WaitForFileText(dir + "/events.log", "resize 80 24"));
    EXPECT_EQ(session.ScreenLines().at(3).rfind(" Tama\xC3\xB1o", 0), 0u) << session.Screen();
    EXPECT_TRUE(session.WaitForText(" 70x22 < 80x24")) << session.Screen();
    session.Keys("q");
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(LogLines(dir), (std::vector<std::string>{"resize 90 30", "resize 80 24", "Char 71"}));
}

TEST(TermWaysOut, SignalsRestoreTheTerminalAndEndWithTheirStatus) {
    SKIP_WITHOUT_TMUX();
    struct {
        int sig;
        int status;
    } cases[] = {
        {SIGINT, 128 + SIGINT},   {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP},
        {SIGSEGV, 128 + SIGSEGV}, {SIGABRT, 128 + SIGABRT}, {SIGFPE, 128 + SIGFPE},
    };
    for (const auto& c : cases) {
        TmuxSession session(80, 25);
        ASSERT_NO_FATAL_FAILURE(StartEcho(session, ""));
        std::optional<int> pid = session.WaitForPid();
        ASSERT_TRUE(pid);
        ASSERT_EQ(kill(*pid, c.sig), 0);
        EXPECT_EQ(session.WaitForExit(), c.status) << "signal " << c.sig;
        ExpectTerminalRestored(session);
    }
}

TEST(TermWaysOut, SuspendPutsTheTerminalBackAndResumeSetsItUpAgain) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(80, 25);
    std::string dir = MakeTempDir();
    session.StartShell(dir, {"LANG=C.UTF-8", "PS1=$ "});
    session.Literal(ShellQuote(TERM_ECHO_PATH) + " " + ShellQuote(dir + "/events.log"));
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForText("ultimo: nada")) << session.Screen();

    session.Keys("C-z");
    EXPECT_TRUE(session.WaitForQuery("#{alternate_on} #{mouse_any_flag}", "0 0"));
    // A stopped program hears of no resize: the new size is found on fg.
    session.Resize(90, 30);
    session.Literal("fg");
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForFileText(dir + "/events.log", "resize 90 30")) << session.Screen();
    ASSERT_TRUE(session.WaitForText("ultimo: resize 90 30")) << session.Screen();
    // Keys and dragging work as before the stop.
    session.Keys("Down");
    ASSERT_TRUE(session.WaitForText("ultimo: Down")) << session.Screen();
    EXPECT_EQ(session.Query("#{mouse_button_flag}"), "1");
    session.MouseButton(0, false, 3, 4);
    session.MouseButton(32, false, 6, 4);
    session.MouseButton(0, true, 6, 4);
    ASSERT_TRUE(session.WaitForText("ultimo: up 6 4")) << session.Screen();
    session.Keys("q");
    EXPECT_TRUE(session.WaitForQuery("#{alternate_on} #{mouse_any_flag}", "0 0"));
    EXPECT_EQ(LogLines(dir), (std::vector<std::string>{"resize 90 30", "Down", "down 3 4",
                                                       "move 6 4", "up 6 4", "Char 71"}));
}

// Started by no shell with job control (its process group orphaned), the
// program is not stopped by Ctrl+Z: it goes on with its screen and its mouse.
TEST(TermWaysOut, CtrlZThatCannotStopTheProgramLeavesItAsItWas) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(80, 25);
    ASSERT_NO_FATAL_FAILURE(StartEcho(session, "xterm-256color"));
    ASSERT_TRUE(session.WaitForQuery("#{mouse_any_flag}", "1"));
    session.Keys("C-z");
    session.Keys("Down");
    ASSERT_TRUE(session.WaitForText("ultimo: Down")) << session.Screen();
    EXPECT_TRUE(session.WaitForQuery("#{alternate_on} #{mouse_any_flag}", "1 1"));
    session.Keys("q");
    EXPECT_EQ(session.WaitForExit(), 0);
    ExpectTerminalRestored(session);
}

// Where there is no alternate screen to leave, Ctrl+Z clears the screen as
// the end does: the shell's job line and prompt stand on a clean screen, not
// over the program's rows; fg draws the program's whole screen again.
TEST(TermWaysOut, SuspendWithoutAnAlternateScreenLeavesTheShellACleanScreen) {
    SKIP_WITHOUT_TMUX();
    for (const char* term : {"vt100", "vt220", "linux"}) {
        SCOPED_TRACE(term);
        TmuxSession session(80, 25);
        std::string dir = MakeTempDir();
        session.StartShell(dir, {"LANG=C.UTF-8", "PS1=$ "});
        session.Literal(std::string("TERM=") + term + " " + ShellQuote(TERM_ECHO_PATH) + " " +
                        ShellQuote(dir + "/events.log"));
        session.Keys("Enter");
        ASSERT_TRUE(session.WaitForText("ultimo: nada")) << session.Screen();
        session.Keys("Down");
        ASSERT_TRUE(session.WaitForText("ultimo: Down")) << session.Screen();

        session.Keys("C-z");
        ASSERT_TRUE(session.WaitForText("Stopped")) << session.Screen();
        // At the top, after the blank line the shell puts before it.
        std::vector<std::string> lines = session.ScreenLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE((lines[0] + lines[1]).find("Stopped"), std::string::npos) << session.Screen();
        for (const char* drawn : {"Eco de teclas", "ultimo:", "fila elegida", "Boton"})
            EXPECT_EQ(session.Screen().find(drawn), std::string::npos) << session.Screen();

        session.Literal("fg");
        session.Keys("Enter");
        ASSERT_TRUE(session.WaitForText("ultimo: Down")) << session.Screen();
        EXPECT_NE(session.Screen().find("Eco de teclas"), std::string::npos) << session.Screen();
        EXPECT_EQ(session.Screen().find("Stopped"), std::string::npos) << session.Screen();
        session.Keys("q");
        ASSERT_TRUE(session.WaitForTextGone("ultimo: Down")) << session.Screen();
        EXPECT_EQ(LogLines(dir), (std::vector<std::string>{"Down", "Char 71"}));
    }
}

// Where the terminal has no screen of its own to give back (no rmcup), the
// program's last screen stays and the cursor ends on its bottom row: what the
// shell writes next must stand on a line of its own, not over the old row.
TEST(TermWaysOut, TheLineAfterTheEndIsClearWithOrWithoutAnAlternateScreen) {
    SKIP_WITHOUT_TMUX();
    for (const char* term : {"vt220", "vt100", "linux", "xterm-256color"}) {
        SCOPED_TRACE(term);
        TmuxSession session(80, 25);
        std::string dir = MakeTempDir();
        session.StartShell(dir, {"LANG=C.UTF-8", "PS1=$ "});
        // The word is typed split, so that only the shell's output holds it whole.
        session.Literal(std::string("TERM=") + term + " " + ShellQuote(TERM_ECHO_PATH) + " " +
                        ShellQuote(dir + "/events.log") + "; echo fin-de-''la-sesion");
        session.Keys("Enter");
        ASSERT_TRUE(session.WaitForText("ultimo: nada")) << session.Screen();
        session.Keys("q");
        ASSERT_TRUE(session.WaitForText("fin-de-la-sesion")) << session.Screen();
        bool found = false;
        for (std::string line : session.ScreenLines()) {
            if (line.find("fin-de-la-sesion") == std::string::npos)
                continue;
            found = true;
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            EXPECT_EQ(line, "fin-de-la-sesion") << session.Screen();
        }
        EXPECT_TRUE(found) << session.Screen();
    }
}

TEST(TermWaysOut, NormalEndRestoresTheTerminal) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(80, 25);
    ASSERT_NO_FATAL_FAILURE(StartEcho(session, "xterm-256color"));
    session.Keys("q");
    EXPECT_EQ(session.WaitForExit(), 0);
    ExpectTerminalRestored(session);
}

} // namespace
