// What diredit says on standard error once it has ended, for each way out, in
// one line: the file it wrote, that it wrote nothing, or the first error box
// with the file it concerns; and what its host options answer.  Also the headless screen of records
// whose texts hold control bytes: every row stays exactly as wide as the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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

// diredit headless on a pipe: the events before, then, once the program has
// printed the screen they end with (so it has loaded and waits for a key),
// another program's change to the directory, then the events after.
RunResult RunAroundAChange(const TempDir& dir, const std::vector<std::string>& before,
                           const std::function<void()>& change,
                           const std::vector<std::string>& after) {
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const fs::path out = dir.base() / "stdout.txt";
    const fs::path err = dir.base() / "stderr.txt";
    support::Command command = DireditCommand(dir, {});
    command.in_fd = fds[0];
    command.out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    command.err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = support::Start(command);
    close(command.out_fd);
    close(command.err_fd);
    close(fds[0]);
    auto send = [&](const std::vector<std::string>& events) {
        for (const std::string& event : events) {
            const std::string line = event + "\n";
            EXPECT_EQ(write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        }
    };
    send(before);
    send({"screen"});
    bool shown = false;
    for (int i = 0; i < 3000 && !shown; ++i) {
        shown = ReadFile(out).find("--- end of screen ---") != std::string::npos;
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(shown) << "the program never printed its screen";
    change();
    send(after);
    close(fds[1]);
    support::Finished f = support::Wait(pid);
    return RunResult{f.exited ? f.status : -1, ReadFile(out), ReadFile(err)};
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
        {"the input ends first",
         true,
         false,
         {"Enter"},
         3,
         "diredit: ended by the end of the input (exit status 3); nothing written"},
        {"the input ends in the exit dialog after a deletion",
         true,
         false,
         {"Enter", "Down", "Alt+B", "Alt+S"},
         3,
         "diredit: ended by the end of the input (exit status 3); nothing written"},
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

// The word tells what the program's own writes stored, not what the
// directory shows at the end: another program that touches DIRMES.SYS,
// appends to it or renames a fresh file over it while the session runs
// makes no "DIRMES.SYS written", and the size said for DIRMES.OK is what the
// save put there, whatever else the directory holds.
TEST(DireditLastWord, ChangesByOtherProgramsDuringTheSessionAreNotClaimed) {
    const std::string three = Record(1, "uno") + Record(2, "dos") + Record(3, "tres");
    const std::string fourth = Record(4, "cuatro");
    auto touch = [](const fs::path& file) {
        const struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
    };
    auto append = [&](const fs::path& file) {
        WriteFile(file, ReadFile(file) + fourth);
        touch(file);
    };
    auto rename_over = [&](const fs::path& file) {
        const fs::path fresh = file.parent_path() / "fresh.tmp";
        WriteFile(fresh, fourth + fourth);
        fs::rename(fresh, file);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change; // done to DIRMES.SYS
        std::vector<std::string> after;
        std::string word;
        std::size_t ok_size; // DIRMES.OK's bytes at the end, or npos for none
    } cases[] = {
        {"a touch, then NO GRABAR",
         touch,
         {"Alt+S", "g"},
         "diredit: nothing written",
         std::string::npos},
        {"an append, then NO GRABAR",
         append,
         {"Alt+S", "g"},
         "diredit: nothing written",
         std::string::npos},
        {"a rename over it, then NO GRABAR",
         rename_over,
         {"Alt+S", "g"},
         "diredit: nothing written",
         std::string::npos},
        {"a touch, then the input ends",
         touch,
         {},
         "diredit: ended by the end of the input (exit status 3); nothing written",
         std::string::npos},
        {"an append, then OK",
         append,
         {"Alt+S", "o"},
         "diredit: DIRMES.OK written, 582 bytes",
         582},
        {"a rename over it, a deletion, then OK",
         rename_over,
         {"Down", "Alt+B", "Alt+S", "o"},
         "diredit: DIRMES.OK written, 388 bytes",
         388},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path sys = dir.work() / "DIRMES.SYS";
        WriteFile(sys, three);
        RunResult r = RunAroundAChange(
            dir, {"Enter"}, [&] { c.change(sys); }, c.after);
        EXPECT_EQ(LastLine(r.err), c.word) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        const fs::path ok = dir.work() / "DIRMES.OK";
        if (c.ok_size == std::string::npos) {
            EXPECT_FALSE(fs::exists(ok));
        } else {
            ASSERT_TRUE(fs::exists(ok));
            EXPECT_EQ(fs::file_size(ok), c.ok_size);
        }
    }
}

// An existing DIRMES.OK that the save empties and fills says the bytes the
// save put there, also when that is none (every entry deleted), and one that
// the save never opens is not claimed, whatever is done to it meanwhile.
TEST(DireditLastWord, DirmesOkIsClaimedOnlyWhenTheSaveWroteIt) {
    const std::string one = Record(1, "uno");
    struct Case {
        const char* name;
        std::vector<std::string> after;
        std::string word;
    } cases[] = {
        {"every entry deleted, then OK",
         {"Down", "Alt+B", "Alt+S", "o"},
         "diredit: DIRMES.OK written, 0 bytes"},
        {"NO GRABAR", {"Alt+S", "g"}, "diredit: nothing written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir.work() / "DIRMES.SYS", one);
        const fs::path ok = dir.work() / "DIRMES.OK";
        WriteFile(ok, "an older save");
        RunResult r = RunAroundAChange(
            dir, {"Enter"}, [&] { WriteFile(ok, "changed by another program"); }, c.after);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err, c.word + "\n");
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
         "diredit: ended by the end of the input (exit status 3); nothing written"},
        {"no terminal to draw on",
         {{"DIREDIT_DISPLAY", "terminal"}, {"TERM", "dumb"}},
         {},
         2,
         "diredit: the terminal \"dumb\" cannot be used: it cannot move the cursor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir.work() / "DIRMES.SYS", one);
        RunResult r = RunDiredit(dir, c.events, c.env);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_EQ(r.err.substr(0, c.first_line.size()), c.first_line) << r.err;
        // One line, and nothing else: every end says one.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.back(), '\n') << r.err;
    }
}

// The host's own options, only as the whole command line: the text on
// standard output, status 0, nothing on standard error, no file opened and no
// terminal asked for (TERM=dumb would refuse it with status 2).  With anything
// more on the line the program starts as always.
TEST(DireditHostOptions, HelpAndVersionAloneAnswerWithoutStartingTheProgram) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string out_begins;
        std::string err;
    } cases[] = {
        {{"--help"}, 0, "Usage: diredit\n", ""},
        {{"-h"}, 0, "Usage: diredit\n", ""},
        {{"--version"}, 0, "diredit (zebtools) 1.0\n", ""},
        {{"--help", "x"},
         2,
         "",
         "diredit: the terminal \"dumb\" cannot be used: it cannot move the cursor to a place on "
         "the screen (use DIREDIT_DISPLAY=headless)\n"},
        {{"--Help"},
         2,
         "",
         "diredit: the terminal \"dumb\" cannot be used: it cannot move the cursor to a place on "
         "the screen (use DIREDIT_DISPLAY=headless)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " ..." : ""));
        TempDir dir;
        WriteFile(dir.work() / "DIRMES.SYS", Record(1, "uno"));
        support::Command command =
            DireditCommand(dir, {{"DIREDIT_DISPLAY", "terminal"}, {"TERM", "dumb"}});
        command.args = c.args;
        command.in = support::Handle::Null;
        support::Finished f = support::Run(command);
        ASSERT_TRUE(f.exited);
        EXPECT_EQ(f.status, c.exit_code) << f.err;
        EXPECT_EQ(f.out.substr(0, c.out_begins.size()), c.out_begins) << f.out;
        EXPECT_EQ(f.err, c.err);
        EXPECT_EQ(f.out.find('\x1b'), std::string::npos) << "the terminal was written to";
        EXPECT_FALSE(fs::exists(dir.work() / "DIRMES.OK"));
    }
    TempDir dir;
    support::Command command = DireditCommand(dir, {});
    command.args = {"--help"};
    support::Finished f = support::Run(command);
    ASSERT_TRUE(f.exited);
    EXPECT_EQ(f.status, 0);
    for (const char* mentioned : {"DIRMES.SYS", "DIRMES.OK", "DIREDIT_DISPLAY", "DIREDIT_SIZE",
                                  "Exit status", "man diredit"})
        EXPECT_NE(f.out.find(mentioned), std::string::npos) << mentioned;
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
