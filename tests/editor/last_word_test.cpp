// What diredit says on standard error once it has ended, for each way out:
// the file it wrote, that it wrote nothing, or the first error box with the
// file it concerns.  Also the headless screen of records whose texts hold
// control bytes: every row stays exactly as wide as the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "diredit_runner.h"

namespace fs = std::filesystem;
using namespace diredit_test;

namespace {

// A consistent record whose title and sender hold `text`.
std::string Record(int number, const std::string& title) {
    std::string r(194, '\0');
    r[0] = 'P';
    r[1] = 'N';
    for (int b = 0; b < 4; ++b)
        r[2 + b] = static_cast<char>((static_cast<unsigned>(number) >> (8 * b)) & 0xFF);
    r.replace(21, 9, "QX9Z.#TST");
    r.replace(62, 4, "QX1A");
    r.replace(69, 4, "QX2B");
    r.replace(89, title.size(), title);
    return r;
}

TEST(DireditLastWord, EachWayOutSaysWhatBecameOfTheFiles) {
    const std::string three = Record(1, "uno") + Record(2, "dos") + Record(3, "tres");
    struct Case {
        const char* name;
        bool sys;
        bool ok_readonly;
        std::vector<std::string> events;
        int exit_code;
        std::string word; // "@" stands for the working directory
    } cases[] = {
        {"OK writes DIRMES.OK",
         true,
         false,
         {"Enter", "Alt+S", "o"},
         0,
         "diredit: DIRMES.OK written, 582 bytes"},
        {"a deletion, then OK",
         true,
         false,
         {"Enter", "Down", "Alt+B", "Alt+S", "o"},
         0,
         "diredit: DIRMES.OK written, 388 bytes"},
        {"NO GRABAR", true, false, {"Enter", "Alt+S", "g"}, 0, "diredit: nothing written"},
        {"Cancelar by Esc", true, false, {"Enter", "Alt+S", "Esc"}, 0, "diredit: nothing written"},
        {"Alt+F4 and Close",
         true,
         false,
         {"Enter", "Alt+F4", "Alt+F4"},
         0,
         "diredit: nothing written"},
        {"no DIRMES.SYS",
         false,
         false,
         {"Enter", "Enter"},
         1,
         "diredit: Fichero no encontrado (DIRMES.SYS in @); nothing written"},
        {"DIRMES.OK cannot be made",
         true,
         true,
         {"Enter", "Alt+S", "o", "Enter"},
         1,
         "diredit: No puedo abrir un fichero de escritura (DIRMES.OK in @); nothing written"},
        {"the input ends first", true, false, {"Enter"}, 3, "diredit: nothing written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.sys)
            WriteFile(dir.work() / "DIRMES.SYS", three);
        if (c.ok_readonly) {
            WriteFile(dir.work() / "DIRMES.OK", "kept");
            fs::permissions(dir.work() / "DIRMES.OK",
                            fs::perms::owner_write | fs::perms::group_write |
                                fs::perms::others_write,
                            fs::perm_options::remove);
        }
        RunResult r = RunDiredit(dir, c.events);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        std::string word = c.word;
        if (std::size_t at = word.find('@'); at != std::string::npos)
            word.replace(at, 1, fs::canonical(dir.work()).string());
        EXPECT_EQ(LastLine(r.err), word) << r.err;
    }
}

// The program is started by a full path here: its own lines on standard error
// still begin with its bare name, as the last word does.
TEST(DireditLastWord, EveryLineOfTheEntryBeginsWithTheProgramsName) {
    const std::string one = Record(1, "uno");
    struct Case {
        const char* name;
        Environment env;
        std::vector<std::string> events;
        int exit_code;
        std::string first_line;
    } cases[] = {
        {"an unknown display",
         {{"DIREDIT_DISPLAY", "nada"}},
         {},
         2,
         "diredit: DIREDIT_DISPLAY=nada"},
        {"a bad headless size", {{"DIREDIT_SIZE", "0x0"}}, {}, 2, "diredit: DIREDIT_SIZE=0x0"},
        {"the input ends first",
         {},
         {"Enter"},
         3,
         "diredit: the input ended before the program did (exit status 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir.work() / "DIRMES.SYS", one);
        RunResult r = RunDiredit(dir, c.events, c.env);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_EQ(r.err.substr(0, c.first_line.size()), c.first_line) << r.err;
        std::size_t from = 0;
        while (from < r.err.size()) {
            std::size_t end = r.err.find('\n', from);
            std::string line = r.err.substr(from, end - from);
            EXPECT_EQ(line.rfind("diredit: ", 0), 0u) << line;
            if (end == std::string::npos)
                break;
            from = end + 1;
        }
    }
}

TEST(DireditHeadlessScreen, ControlBytesInTextsPrintAsBlanks) {
    TempDir dir;
    WriteFile(dir.work() / "DIRMES.SYS",
              Record(7, "linea\nnueva\x1b[2J\x07 fin") + Record(8, "ok"));
    RunResult r = RunDiredit(dir, {"Enter", "screen", "Enter", "screen", "Esc", "Alt+S", "g"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::vector<std::string>> screens = Screens(r.out);
    ASSERT_EQ(screens.size(), 2u) << r.out;
    for (const auto& screen : screens) {
        ASSERT_EQ(screen.size(), 25u) << r.out;
        for (const std::string& row : screen) {
            EXPECT_EQ(row.size(), 80u) << row;
            for (char c : row)
                EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == '\x7F') << row;
        }
    }
    EXPECT_NE(r.out.find("linea nueva [2J  fin"), std::string::npos) << r.out;
}

} // namespace
