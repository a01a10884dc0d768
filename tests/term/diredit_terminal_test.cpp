// diredit on a real terminal under tmux: a whole session by keyboard that
// deletes a record and saves, one by mouse that views a record and scrolls
// with the scroll bar's track, and the end through the error box.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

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

void StartDiredit(TmuxSession& session, const std::string& dir) {
    session.Start(dir, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "DIREDIT_DISPLAY=terminal"},
                  {DIREDIT_PATH});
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
            if (lines[i].size() >= 80 && lines[i][79] == '#')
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
    EXPECT_EQ(session.WaitForExit(), 0) << ReadFile(dir + "/stderr");
    EXPECT_TRUE(ReadFile(dir + "/DIRMES.OK").empty());
    ExpectTerminalRestored(session);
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
    ExpectTerminalRestored(session);
}

TEST(TermDiredit, UnknownTerminalTypeEndsWithStatusTwoAndAReason) {
    std::string dir = MakeDirmesDir(3);
    std::string command = "cd " + ShellQuote(dir) + " && env TERM=no-such-terminal " +
                          ShellQuote(DIREDIT_PATH) + " </dev/null >out 2>err";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(ReadFile(dir + "/err").find("no-such-terminal"), std::string::npos)
        << ReadFile(dir + "/err");
    EXPECT_TRUE(ReadFile(dir + "/DIRMES.OK").empty());
    std::filesystem::remove_all(dir);
}

} // namespace
