// diredit on a real terminal under tmux: a whole session by keyboard that
// deletes a record and saves, one by mouse that views a record and scrolls
// with the scroll bar's track, and the end through the error box.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"
#include "terminal_restore_check.h"
#include "tmux_session.h"

namespace {

constexpr int kRecordSize = 194;

void PutText(std::string& record, int offset, int width, const std::string& text) {
    record.replace(offset, std::min<int>(width, static_cast<int>(text.size())), text);
}

void PutLong(std::string& record, int offset, long value) {
    for (int i = 0; i < 4; ++i)
        record[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Record i: a private message numbered 1000 + i, of size 500 + i.
std::string Record(int i) {
    std::string record(kRecordSize, '\0');
    record[0] = 'P';
    record[1] = 'N';
    PutLong(record, 2, 1000 + i);
    PutLong(record, 6, 500 + i);
    PutLong(record, 10, 920812);
    PutText(record, 14, 7, "QX7RDM");
    PutText(record, 21, 41, "QX7RDM.EAE.ESP.EU");
    PutText(record, 62, 7, "QX1AB");
    PutText(record, 69, 7, "ALL");
    PutText(record, 76, 13, std::string("B").append(std::to_string(i)));
    PutText(record, 89, 81, std::string("Mensaje ").append(std::to_string(i)));
    PutLong(record, 170, 1234);
    record[180] = static_cast<char>(i); // carried through untouched
    return record;
}

std::string DirmesWith(int count) {
    std::string file;
    for (int i = 0; i < count; ++i)
        file += Record(i);
    return file;
}

std::string MakeDirmesDir(int records) {
    std::string dir = MakeTempDir();
    if (records >= 0) {
        std::FILE* out = std::fopen((dir + "/DIRMES.SYS").c_str(), "wb");
        std::string data = DirmesWith(records);
        std::fwrite(data.data(), 1, data.size(), out);
        std::fclose(out);
    }
    return dir;
}

std::string Row(int slot) {
    return std::to_string(1000 + slot) + " [PN]";
}

int LineOf(TmuxSession& session, const std::string& text) {
    std::vector<std::string> lines = session.ScreenLines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

// The column of `text` on a screen line, counting characters, not bytes.
int ColumnOf(const std::string& line, const std::string& text) {
    std::size_t at = line.find(text);
    if (at == std::string::npos)
        return -1;
    int col = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
            ++col;
    return col;
}

void StartDiredit(TmuxSession& session, const std::string& dir, const std::string& term = "") {
    std::vector<std::string> env = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "DIREDIT_DISPLAY=terminal"};
    if (!term.empty())
        env.push_back("TERM=" + term);
    session.Start(dir, env, {DIREDIT_PATH});
}

// Closes the count box and waits for the first page.
void PastTheCountBox(TmuxSession& session) {
    ASSERT_TRUE(session.WaitForText("mensajes en su DIRMES.SYS !")) << session.Screen();
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForTextGone("mensajes en su DIRMES.SYS")) << session.Screen();
    ASSERT_TRUE(session.WaitForText(Row(0))) << session.Screen();
}

const char kExitCaption[] = "73 DX, QX7RDM PSE K K (hi hi)";

// The program ended well, left DIRMES.OK unwritten, said so, and gave the
// terminal back.
void ExpectEndedWritingNothing(TmuxSession& session, const std::string& dir) {
    EXPECT_EQ(session.WaitForExit(), 0) << ReadFile(dir + "/stderr");
    EXPECT_TRUE(ReadFile(dir + "/DIRMES.OK").empty());
    EXPECT_EQ(ReadFile(dir + "/stderr"), "diredit: nothing written\n");
    ExpectTerminalRestored(session);
}

TEST(TermDiredit, KeyboardSessionDeletesARowOfPageOneAndSaves) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(80, 25);
    std::string dir = MakeDirmesDir(300);
    StartDiredit(session, dir);
    ASSERT_TRUE(session.WaitForText("300 mensajes en su DIRMES.SYS !")) << session.Screen();
    EXPECT_NE(session.Screen().find("Si te gusta el PRG, enviame un MSG/QSL"), std::string::npos);
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForTextGone("mensajes en su DIRMES.SYS")) << session.Screen();
    ASSERT_TRUE(session.WaitForText(Row(0))) << session.Screen();
    EXPECT_NE(session.Screen().find("Editor DIRMES.SYS v1.0 (920812)"), std::string::npos);

    session.Keys("NPage");
    ASSERT_TRUE(session.WaitForText(Row(22))) << session.Screen();
    // With no row selected the first Down selects the top row: three give
    // the third row of page 1, slot 24.
    for (int i = 0; i < 3; ++i)
        session.Keys("Down");
    session.Keys("M-b");
    ASSERT_TRUE(session.WaitForText("BORRADA")) << session.Screen();
    int deleted = LineOf(session, "BORRADA");
    EXPECT_EQ(LineOf(session, Row(22)), deleted - 2) << session.Screen();
    EXPECT_EQ(LineOf(session, Row(25)), deleted + 1) << session.Screen();
    EXPECT_EQ(LineOf(session, Row(24)), -1) << session.Screen();

    session.Keys("M-s");
    ASSERT_TRUE(session.WaitForText("73 DX, QX7RDM PSE K K (hi hi)")) << session.Screen();
    session.Keys("M-o");
    EXPECT_EQ(session.WaitForExit(), 0) << ReadFile(dir + "/stderr");

    std::string expected = DirmesWith(300);
    expected.erase(24 * kRecordSize, kRecordSize);
    std::string saved = ReadFile(dir + "/DIRMES.OK");
    EXPECT_EQ(saved.size(), 299u * kRecordSize);
    EXPECT_TRUE(saved == expected) << "DIRMES.OK is not the file without record 24";
    EXPECT_EQ(ReadFile(dir + "/stderr"), "diredit: DIRMES.OK written, 58006 bytes\n");
    EXPECT_TRUE(ReadFile(dir + "/DIRMES.SYS") == DirmesWith(300));
    ExpectTerminalRestored(session);
}

TEST(TermDiredit, MouseSelectsARowForTheDetailsAndPagesByTheScrollBarTrack) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(80, 25);
    std::string dir = MakeDirmesDir(300);
    StartDiredit(session, dir);
    ASSERT_TRUE(session.WaitForText("300 mensajes en su DIRMES.SYS !")) << session.Screen();
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForTextGone("mensajes en su DIRMES.SYS")) << session.Screen();
    ASSERT_TRUE(session.WaitForText(Row(0))) << session.Screen();

    int first_row = LineOf(session, Row(0));
    session.Click(10, first_row + 5);
    session.Keys("M-v");
    ASSERT_TRUE(session.WaitForText("\xC2\xBF Que te parece el MSG ?")) << session.Screen();
    std::string details = session.Screen();
    EXPECT_NE(details.find("[Posicion Absoluta: 5]"), std::string::npos) << details;
    EXPECT_NE(details.find("Tama\xC3\xB1o: 505"), std::string::npos) << details;
    EXPECT_NE(details.find("Titulo: Mensaje 5"), std::string::npos) << details;
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForTextGone("Que te parece el MSG")) << session.Screen();

    // The track below the thumb (at the top, position 0) pages ten pages on.
    session.Click(79, first_row + 15);
    ASSERT_TRUE(session.WaitForText(Row(220))) << session.Screen();
    EXPECT_EQ(LineOf(session, Row(220)), first_row);

    // Dragging the thumb moves no page.
    auto thumb_row = [&] {
        std::vector<std::string> lines = session.ScreenLines();
        for (size_t i = first_row; i < lines.size(); ++i)
            if (lines[i].ends_with("\xE2\x96\x88")) // the thumb, a full block
                return static_cast<int>(i);
        return -1;
    };
    int thumb = thumb_row();
    ASSERT_GT(thumb, first_row) << session.Screen();
    session.MouseButton(0, false, 79, thumb);
    session.MouseButton(32, false, 79, thumb + 4);
    session.MouseButton(0, true, 79, thumb + 4);
    // The next page comes after page 10, so the drag left the page alone.
    session.Keys("NPage");
    ASSERT_TRUE(session.WaitForText(Row(242))) << session.Screen();
    EXPECT_EQ(LineOf(session, Row(242)), first_row) << session.Screen();

    // Leaving by Esc in the exit dialog writes nothing.
    session.Keys("M-s");
    ASSERT_TRUE(session.WaitForText("73 DX, QX7RDM PSE K K (hi hi)")) << session.Screen();
    session.Keys("Escape");
    ExpectEndedWritingNothing(session, dir);
}

TEST(TermDiredit, ErrorBoxEndRestoresTheTerminalWithStatusOne) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(80, 25);
    std::string dir = MakeDirmesDir(-1); // no DIRMES.SYS
    StartDiredit(session, dir);
    ASSERT_TRUE(session.WaitForText("Fichero no encontrado")) << session.Screen();
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForText("0 mensajes en su DIRMES.SYS !")) << session.Screen();
    session.Keys("Enter");
    EXPECT_EQ(session.WaitForExit(), 1) << ReadFile(dir + "/stderr");
    EXPECT_EQ(ReadFile(dir + "/stderr"), "diredit: Fichero no encontrado (DIRMES.SYS in " +
                                             std::filesystem::canonical(dir).string() +
                                             "); nothing written\n");
    ExpectTerminalRestored(session);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all.append(line).append("\n");
    return all;
}

// The system menu's separator, the exit dialog's double frame, its buttons
// and the scroll bar as each kind of terminal draws them: line characters in
// UTF-8, the terminal's own line set (shifted in with SO, as capture-pane
// shows it) in the C locale, and ASCII where the terminal has no line set.
TEST(TermDiredit, FramesButtonsAndScrollBarAsTheTerminalCanDrawThem) {
    SKIP_WITHOUT_TMUX();
    auto line = [](const std::string& left, const std::string& across, const std::string& right) {
        std::string drawn = left;
        for (int i = 0; i < 24; ++i)
            drawn += across;
        return drawn + right;
    };
    const struct {
        const char* lang;
        const char* term;
        std::string separator;               // the row below Maximize, joined to the frame
        std::vector<std::string> shown;      // on the screen's text
        std::vector<std::string> attributed; // on the screen with its attributes
    } cases[] = {
        {"C.UTF-8",
         "xterm-256color",
         line("\xE2\x94\x9C", "\xE2\x94\x80", "\xE2\x94\xA4"),
         {"\xE2\x95\x94[-]", "\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x90", "\xE2\x95\x91",
          "\xE2\x96\x91\n", "\xE2\x96\xB2\n", "\xE2\x96\xBC\n", "[\xC2\xA1 NO GRABAR !]",
          "[ Cancelar ]"},
         {}},
        {"C",
         "xterm-256color",
         line("t", "q", "u"),
         {"[! NO GRABAR !]"},
         {"\x0el", "\x0ek",
          "\x0e"
          "a",
          "\x0emqq"}},
        {"C", "xterm-r5", line("+", "-", "+"), {"+[-]", "+---", "|", ".\n", "[! NO GRABAR !]"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.term);
        TmuxSession session(80, 25);
        std::string dir = MakeDirmesDir(100);
        session.Start(dir,
                      {std::string("LANG=") + c.lang, std::string("LC_ALL=") + c.lang,
                       std::string("TERM=") + c.term},
                      {DIREDIT_PATH});
        ASSERT_NO_FATAL_FAILURE(PastTheCountBox(session));
        session.Keys("M-Space");
        ASSERT_TRUE(session.WaitForText("Switch To...")) << session.Screen();
        int maximize = LineOf(session, "Maximize");
        ASSERT_GT(maximize, 0) << session.Screen();
        EXPECT_EQ(session.ScreenLines().at(maximize + 1).rfind(c.separator, 0), 0u)
            << session.Screen();
        session.Keys("Escape");
        ASSERT_TRUE(session.WaitForTextGone("Switch To...")) << session.Screen();
        session.Keys("M-s");
        ASSERT_TRUE(session.WaitForText(kExitCaption)) << session.Screen();
        for (const std::string& text : c.shown)
            EXPECT_TRUE(session.WaitForText(text)) << text << "\n" << session.Screen();
        for (const std::string& text : c.attributed)
            EXPECT_TRUE(session.WaitForAttributedText(text))
                << text << "\n"
                << Joined(session.ScreenLinesWithAttributes());
        session.Keys("Escape");
        EXPECT_EQ(session.WaitForExit(), 0) << ReadFile(dir + "/stderr");
    }
}

// One way to the exit dialog and out of it by Esc: the terminal, the keys or
// clicks that open the dialog (with what they must show on the way), what the
// dialog must look like or withstand, and then the end that writes nothing.
struct ExitDialogCase {
    const char* name;
    int cols;
    int rows;
    int records;
    const char* term; // "" for the session's own
    std::function<void(TmuxSession&)> to_the_dialog;
    std::function<void(TmuxSession&)> in_the_dialog;
};

const ExitDialogCase kExitDialogCases[] = {
    // A vt220 has no mouse in its description: no reports are asked for, and
    // reports that come all the same are clicks, never keys.  A click just
    // left of "[ Cancelar ]" once arrived as the letter O and saved.
    {"a vt220's clicks on the exit dialog write nothing", 80, 25, 30, "vt220",
     [](TmuxSession& session) {
         EXPECT_EQ(session.Query("#{mouse_any_flag}"), "0");
         session.Keys("M-s");
     },
     [](TmuxSession& session) {
         int row = LineOf(session, "[ Cancelar ]");
         ASSERT_GE(row, 0) << session.Screen();
         int col = ColumnOf(session.ScreenLines()[row], "[ Cancelar ]") - 1;
         session.MouseButton(0, false, col, row); // the classic form, as no SGR was asked for
         session.MouseButton(0, true, col, row);
         session.Literal("\033[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) +
                         "M");
         session.Literal("\033[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) +
                         "m");
         // Still in the dialog: Esc, its key, ends it below.
     }},
    // A vt100's description has no PgUp, PgDn or F10: the VT220 and xterm
    // sequences are understood all the same.
    {"a vt100 pages and opens the menu by keys", 80, 25, 100, "vt100",
     [](TmuxSession& session) {
         int first_row = LineOf(session, Row(0));
         session.Keys("NPage");
         ASSERT_TRUE(session.WaitForText(Row(22))) << session.Screen();
         session.Keys("NPage");
         ASSERT_TRUE(session.WaitForText(Row(44))) << session.Screen();
         EXPECT_EQ(LineOf(session, Row(44)), first_row);
         session.Keys("PPage");
         ASSERT_TRUE(session.WaitForText(Row(22))) << session.Screen();
         EXPECT_EQ(LineOf(session, Row(22)), first_row);
         // F10, Right twice to "Salir!", Enter: the exit dialog.
         session.Keys("F10");
         session.Keys("Right");
         session.Keys("Right");
         session.Keys("Enter");
     },
     [](TmuxSession&) {}},
    // Smaller than 80 x 24: the caption row says so, and the exit dialog,
    // which fits, stands whole within the terminal.
    {"a small terminal shows the exit dialog whole", 60, 20, 30, "",
     [](TmuxSession& session) {
         EXPECT_TRUE(session.WaitForText(" 60x20 < 80x24")) << session.Screen();
         session.Keys("M-s");
     },
     [](TmuxSession& session) {
         std::vector<std::string> lines = session.ScreenLines();
         int top = LineOf(session, kExitCaption);
         int buttons = LineOf(session, "[ Cancelar ]");
         ASSERT_GT(buttons, top) << session.Screen();
         // The dialog, 46 x 13 cells with its frame, starts at the frame
         // corner left of its system-menu box and ends within the 60 x 20
         // cells.
         int left = ColumnOf(lines[top], "[-]") - 1;
         EXPECT_GE(left, 0) << session.Screen();
         EXPECT_LE(left + 46, 60) << session.Screen();
         EXPECT_LE(top + 13, 20) << session.Screen();
         EXPECT_GT(ColumnOf(lines[buttons], "[ Cancelar ]"), left) << session.Screen();
     }},
    {"a double click on the system menu box closes", 80, 25, 3, "",
     [](TmuxSession& session) { session.DoubleClick(1, 0); }, [](TmuxSession&) {}},
};

TEST(TermDiredit, ExitDialogReachedAndLeftByEscWritesNothing) {
    SKIP_WITHOUT_TMUX();
    for (const ExitDialogCase& c : kExitDialogCases) {
        SCOPED_TRACE(c.name);
        TmuxSession session(c.cols, c.rows);
        std::string dir = MakeDirmesDir(c.records);
        StartDiredit(session, dir, c.term);
        ASSERT_NO_FATAL_FAILURE(PastTheCountBox(session));
        ASSERT_NO_FATAL_FAILURE(c.to_the_dialog(session));
        ASSERT_TRUE(session.WaitForText(kExitCaption)) << session.Screen();
        ASSERT_NO_FATAL_FAILURE(c.in_the_dialog(session));
        session.Keys("Escape");
        ExpectEndedWritingNothing(session, dir);
        EXPECT_FALSE(std::filesystem::exists(dir + "/DIRMES.OK"));
    }
}

// Made smaller while they are up, the icon and a dialog stay in view: the view
// follows them as on a terminal that was small from the start, the icon's
// caption stands on the screen, the dialog's right edge too, and its buttons
// answer clicks where they are drawn.
TEST(TermDiredit, ATerminalMadeSmallerKeepsTheIconAndTheDialogInView) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(80, 25);
    std::string dir = MakeDirmesDir(30);
    StartDiredit(session, dir);
    ASSERT_NO_FATAL_FAILURE(PastTheCountBox(session));
    session.Keys("M-Space");
    ASSERT_TRUE(session.WaitForText("Switch To...")) << session.Screen();
    session.Keys("n");
    ASSERT_TRUE(session.WaitForTextGone(Row(0))) << session.Screen();
    session.Resize(60, 20);
    ASSERT_TRUE(session.WaitForText(" 60x20 < 80x24")) << session.Screen();
    int label = LineOf(session, "Editor DIRMES.SYS");
    EXPECT_GE(label, 15) << session.Screen();
    EXPECT_LT(label, 20) << session.Screen();
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForText(Row(0))) << session.Screen();

    session.Resize(80, 25);
    ASSERT_TRUE(session.WaitForTextGone(" < 80x24")) << session.Screen();
    session.Keys("M-s");
    ASSERT_TRUE(session.WaitForText(kExitCaption)) << session.Screen();
    session.Resize(60, 20);
    ASSERT_TRUE(session.WaitForText(" 60x20 < 80x24")) << session.Screen();
    std::vector<std::string> lines = session.ScreenLines();
    int top = LineOf(session, kExitCaption);
    ASSERT_GE(top, 0) << session.Screen();
    int left = ColumnOf(lines[top], "[-]") - 1;
    EXPECT_LE(left + 46, 60) << session.Screen();
    EXPECT_EQ(ColumnOf(lines[top], "\xE2\x95\x97"), left + 45) << session.Screen(); // its corner
    int buttons = LineOf(session, "[ Cancelar ]");
    ASSERT_GT(buttons, top) << session.Screen();
    session.Click(ColumnOf(lines[buttons], "[ Cancelar ]") + 2, buttons);
    ExpectEndedWritingNothing(session, dir);
}

// One step of a session on a terminal smaller than 80 x 24: keys, or a click
// on the cell where a text shows; then texts that must show (the view
// follows the focus) and texts that must be gone.
struct SmallStep {
    std::vector<std::string> keys;
    std::string click_on; // a click on the second character of this text
    std::vector<std::string> shown;
    std::vector<std::string> gone;
};

struct SmallScenario {
    const char* name;
    std::vector<SmallStep> steps;
};

// The keys and clicks of a Windows 3.0 user at a small terminal: nothing is
// acted on that the terminal does not show.  Each scenario ends the program
// writing nothing.
const SmallScenario kSmallScenarios[] = {
    {"End selects the page's last row, in view; a click and Alt+B delete what shows",
     {
         {{"End"}, "", {Row(21)}, {}},
         {{"M-v"}, "", {"Titulo: Mensaje 21", "< OK >"}, {}},
         {{"Enter"}, "", {Row(21)}, {"Titulo: Mensaje"}},
         {{"M-b"}, "", {"BORRADA", Row(20)}, {Row(21)}},
         {{}, Row(15), {}, {}},
         {{"M-b"}, "", {Row(14), Row(16)}, {Row(15)}},
         {{"M-s"}, "", {"[   OK   ]"}, {}},
         {{"M-g"}, "", {}, {}},
     }},
    {"PgDn shows the next page where the view stood; the first Down selects its top row",
     {
         {{"End", "NPage"}, "", {Row(43)}, {Row(21)}},
         {{"Down"}, "", {Row(22)}, {}},
         {{"M-v"}, "", {"Titulo: Mensaje 22", "< OK >"}, {}},
         {{"Enter", "M-s"}, "", {"[   OK   ]"}, {}},
         {{"Escape"}, "", {}, {}},
     }},
    {"the exit dialog pans to each focused button; a click on Cancelar where it shows",
     {
         {{"M-s"}, "", {"[   OK   ]", "\xC2\xA1 NO GRABAR !"}, {}},
         {{"Tab"}, "", {"[   OK   ]"}, {}},
         {{"Tab"}, "", {"[ Cancelar ]"}, {}},
         {{}, "[ Cancelar ]", {}, {}},
     }},
    {"the system menu with its highlighted item, the icon, the dialog's own menu",
     {
         {{"M-Space"}, "", {"Restore", "Maximize"}, {}},
         {{"Down", "Down", "Down", "Down", "Down", "Down"}, "", {"Switch To..."}, {}},
         {{"Escape", "M-Space", "n"}, "", {"Editor DIRMES.SYS"}, {Row(0)}},
         {{"Enter"}, "", {Row(0)}, {}},
         {{"M-s", "M-Space"}, "", {"Move", "Close  Alt+F4"}, {}},
         {{"c"}, "", {}, {}},
     }},
};

TEST(TermDiredit, SmallTerminalsShowWhatTheKeysAndClicksActOn) {
    SKIP_WITHOUT_TMUX();
    for (auto [cols, rows] : {std::pair{60, 20}, std::pair{40, 12}}) {
        const std::string notice = " " + std::to_string(cols) + "x" + std::to_string(rows) +
                                   " < 80x24"; // the capture drops the blank at the end
        for (const SmallScenario& scenario : kSmallScenarios) {
            SCOPED_TRACE(notice + scenario.name);
            TmuxSession session(cols, rows);
            std::string dir = MakeDirmesDir(300);
            StartDiredit(session, dir);
            ASSERT_TRUE(session.WaitForText("mensajes en su DIRMES.SYS")) << session.Screen();
            session.Keys("Enter");
            ASSERT_TRUE(session.WaitForText(Row(0))) << session.Screen();
            ASSERT_TRUE(session.WaitForText(notice)) << session.Screen();
            for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
                const SmallStep& step = scenario.steps[i];
                SCOPED_TRACE("step " + std::to_string(i + 1));
                for (const std::string& key : step.keys)
                    session.Keys(key);
                if (!step.click_on.empty()) {
                    int line = LineOf(session, step.click_on);
                    ASSERT_GE(line, 0) << session.Screen();
                    session.Click(ColumnOf(session.ScreenLines()[line], step.click_on) + 1, line);
                }
                for (const std::string& text : step.shown)
                    ASSERT_TRUE(session.WaitForText(text)) << text << "\n" << session.Screen();
                for (const std::string& text : step.gone)
                    ASSERT_TRUE(session.WaitForTextGone(text)) << text << "\n" << session.Screen();
            }
            ExpectEndedWritingNothing(session, dir);
        }
    }
}

TEST(TermDiredit, UnknownOrDumbTerminalEndsWithStatusTwoAndAReason) {
    const struct {
        const char* term;
        const char* reason;
    } cases[] = {
        {"no-such-terminal", "\"no-such-terminal\" cannot be used"},
        {"dumb", "\"dumb\" cannot be used: it cannot move the cursor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        std::string dir = MakeDirmesDir(3);
        support::Command command;
        command.program = DIREDIT_PATH;
        command.working_directory = dir;
        command.environment = {{"TERM", c.term}};
        command.in = support::Handle::Null;
        support::Finished f = support::Run(command);
        ASSERT_TRUE(f.exited);
        EXPECT_EQ(f.status, 2);
        EXPECT_NE(f.err.find(c.reason), std::string::npos) << f.err;
        EXPECT_TRUE(f.out.empty()) << "the terminal was written to";
        EXPECT_TRUE(ReadFile(dir + "/DIRMES.OK").empty());
        support::RemoveTree(dir);
    }
}

// The desktop as a Windows 3.0 user works it: the system menu by a click on
// [-] and by Alt+Space, Close from it, a double click on [-], and the window
// minimized to its icon and back.  None of it writes anything.
TEST(TermDiredit, SystemMenuMinimizeAndRestore) {
    SKIP_WITHOUT_TMUX();
    TmuxSession session(80, 25);
    std::string dir = MakeDirmesDir(300);
    StartDiredit(session, dir);
    PastTheCountBox(session);

    // A click drops the menu and leaves the window; Esc takes the menu away.
    session.Click(1, 0);
    ASSERT_TRUE(session.WaitForText("Switch To...")) << session.Screen();
    EXPECT_NE(session.Screen().find("Minimize"), std::string::npos);
    session.Keys("Escape");
    ASSERT_TRUE(session.WaitForTextGone("Switch To...")) << session.Screen();

    // [v] turns the window into its icon; Enter brings it back.
    int minimize_col = ColumnOf(session.ScreenLines()[0], "[v]");
    ASSERT_GT(minimize_col, 0) << session.Screen();
    session.Click(minimize_col + 1, 0);
    ASSERT_TRUE(session.WaitForTextGone(Row(0))) << session.Screen();
    EXPECT_NE(session.ScreenLines()[23].find("Editor DIRMES.SYS"), std::string::npos)
        << session.Screen();
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForText(Row(0))) << session.Screen();

    // Alt+Space and Close: the same way as Alt+F4, to the exit dialog.
    session.Keys("M-Space");
    ASSERT_TRUE(session.WaitForText("Switch To...")) << session.Screen();
    session.Keys("c");
    ASSERT_TRUE(session.WaitForText(kExitCaption)) << session.Screen();
    // The dialog's own system menu: Close is Cancel.
    session.Keys("M-Space");
    ASSERT_TRUE(session.WaitForText("Close")) << session.Screen();
    session.Keys("c");
    ExpectEndedWritingNothing(session, dir);
}

// A shell in the pane that runs diredit with standard error on the terminal,
// then prints its exit status: what the user sees after the program.
void RunDireditInShell(TmuxSession& session, const std::string& dir, const std::string& term,
                       const std::string& extra_env = "") {
    session.StartShell(dir, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "PS1=$ ", "TERM=" + term});
    ASSERT_TRUE(session.WaitForText("$")) << session.Screen();
    session.Literal("env DIREDIT_DISPLAY=terminal " + extra_env + " " + ShellQuote(DIREDIT_PATH) +
                    "; echo status=$?");
    session.Keys("Enter");
}

// The pane's rows with the blanks at their ends taken off.
std::vector<std::string> TrimmedLines(TmuxSession& session) {
    std::vector<std::string> lines = session.ScreenLines();
    for (std::string& line : lines)
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// On a terminal without an alternate screen (no smcup/rmcup) the program's
// screen is cleared on the way out: the word at the end stands on a line of its
// own and nothing of the list is left for the shell to write over.  Terminals
// with an alternate screen leave it as before.
TEST(TermDiredit, WithoutAnAlternateScreenTheLastWordStandsOnACleanScreen) {
    SKIP_WITHOUT_TMUX();
    struct Case {
        const char* term;
        bool ctrl_c; // end by Ctrl+C instead of the exit dialog's OK
        const char* word;
    };
    const Case cases[] = {
        {"vt220", false, "diredit: DIRMES.OK written, 58200 bytes"},
        {"linux", false, "diredit: DIRMES.OK written, 58200 bytes"},
        {"vt220", true, "diredit: ended by signal 2 (Interrupt); nothing written"},
        {"linux", true, "diredit: ended by signal 2 (Interrupt); nothing written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + (c.ctrl_c ? " Ctrl+C" : " OK"));
        TmuxSession session(80, 24);
        std::string dir = MakeDirmesDir(300);
        RunDireditInShell(session, dir, c.term);
        PastTheCountBox(session);
        if (c.ctrl_c) {
            session.Keys("C-c");
        } else {
            session.Keys("M-s");
            ASSERT_TRUE(session.WaitForText(kExitCaption)) << session.Screen();
            session.Keys("M-o");
        }
        const std::string status = c.ctrl_c ? "status=130" : "status=0";
        ASSERT_TRUE(session.WaitForText(status)) << session.Screen();
        std::vector<std::string> lines = TrimmedLines(session);
        EXPECT_TRUE(HasLine(lines, c.word)) << session.Screen();
        EXPECT_TRUE(HasLine(lines, status)) << session.Screen();
        const std::string screen = session.Screen();
        for (const char* left : {"[PN]", "Mensaje", "Editor DIRMES", "QX7RDM"})
            EXPECT_EQ(screen.find(left), std::string::npos) << left << "\n" << screen;
    }
}

// Ctrl+C while DIRMES.OK is being written: the save goes on to the end, and
// then the program stops, says so and gives the terminal back.  The save is
// held after its first 100 records until the signal comes.
TEST(TermDiredit, CtrlCInTheMiddleOfTheSaveLeavesAWholeFile) {
    SKIP_WITHOUT_TMUX();
    for (const char* term : {"xterm-256color", "vt220"}) {
        SCOPED_TRACE(term);
        TmuxSession session(80, 24);
        std::string dir = MakeDirmesDir(300);
        RunDireditInShell(session, dir, term, "WIN16_PAUSE_LWRITE_AFTER=100");
        PastTheCountBox(session);
        session.Keys("M-s");
        ASSERT_TRUE(session.WaitForText(kExitCaption)) << session.Screen();
        session.Keys("M-o");
        const std::string ok = dir + "/DIRMES.OK";
        bool paused = false;
        for (int i = 0; i < 3000 && !paused; ++i) {
            std::error_code ec;
            paused = std::filesystem::file_size(ok, ec) == 100u * kRecordSize && !ec;
            if (!paused)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(paused) << "the save never reached its pause";
        session.Keys("C-c");
        ASSERT_TRUE(session.WaitForText("status=130")) << session.Screen();
        EXPECT_TRUE(ReadFile(ok) == DirmesWith(300)) << ReadFile(ok).size() << " bytes";
        EXPECT_TRUE(HasLine(TrimmedLines(session),
                            "diredit: ended by signal 2 (Interrupt); DIRMES.OK written, 58200 "
                            "bytes"))
            << session.Screen();
        EXPECT_EQ(session.Query("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1");
    }
}

// SIGTERM from elsewhere while the program waits for a key, or a fault of
// the program: the terminal is put back (the shell's stty afterwards shows
// line mode), the status is 128 + the signal and standard error has the one
// line.
TEST(TermDiredit, EndingSignalsAndFaultsRestoreTheTerminalAndSaySo) {
    SKIP_WITHOUT_TMUX();
    const struct {
        int sig;
        std::string said;
    } cases[] = {{SIGTERM, "15 (Terminated)"}, {SIGSEGV, "11 (Segmentation fault)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        TmuxSession session(80, 25);
        std::string dir = MakeDirmesDir(30);
        StartDiredit(session, dir);
        PastTheCountBox(session);
        std::optional<int> pid = session.WaitForPid();
        ASSERT_TRUE(pid.has_value());
        ASSERT_EQ(kill(*pid, c.sig), 0);
        EXPECT_EQ(session.WaitForExit(), 128 + c.sig);
        EXPECT_EQ(ReadFile(dir + "/stderr"),
                  "diredit: ended by signal " + c.said + "; nothing written\n");
        EXPECT_FALSE(std::filesystem::exists(dir + "/DIRMES.OK"));
        ExpectTerminalRestored(session);
    }
}

} // namespace
