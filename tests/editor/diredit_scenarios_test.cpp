// diredit run as a whole, headless, on fixture directories: each scenario is
// a DIRMES.SYS, an event script, and what must come out of it (exit code,
// DIRMES.OK, texts on the printed screens).  DIRMES.SYS must be byte for byte
// the same after every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "diredit_runner.h"
#include "support/process.h"

namespace fs = std::filesystem;
using namespace diredit_test;

namespace {

// Screen places of the headless display (80 x 25): the list's first row and
// the scroll bar's column and track.
constexpr int kListTop = 2;
constexpr int kScrollCol = 79;
constexpr int kTrackBelowThumb = 15;

// Rows count from the top of the list, not of the screen: row 3 is clicked at screen row 5.
std::string ClickRow(int row) {
    return "click 10 " + std::to_string(kListTop + row);
}
// One such click moves ten pages of 22 rows. From page 0 it leads to page 10, where row 3 is slot
// 10 * 22 + 3 = 223, the slot the first scenarios expect.
const std::string kPageDownClick =
    "click " + std::to_string(kScrollCol) + " " + std::to_string(kTrackBelowThumb);

// Record i: consistent, numbered i, with bytes of its own in the parts the
// editor never reads, so order and whole-record copies can be checked.
std::string Record(int i) {
    // The zero fill also ends the text fields below. Each replace puts in as many bytes as it
    // takes out, so the record stays 194 bytes long.
    std::string r(194, '\0');
    r[0] = "ABPT"[i % 4];
    r[1] = "$AFKNY"[i % 6];
    // The number is stored low byte first: 300 becomes 2C 01 00 00.
    for (int b = 0; b < 4; ++b)
        r[2 + b] = static_cast<char>((static_cast<unsigned>(i) >> (8 * b)) & 0xFF);
    r.replace(21, 9, "QX9Z.#TST");
    r.replace(62, 4, "QX1A");
    r.replace(69, 4, "QX2B");
    std::string title = "Mensaje " + std::to_string(i);
    r.replace(89, title.size(), title);
    // The tail pattern repeats after 256 records, but the number in bytes 2 to 5 still tells those
    // records apart.
    for (int b = 174; b < 194; ++b)
        r[b] = static_cast<char>((i * 31 + b) & 0xFF);
    // The longest title used, "Mensaje 5000", fills bytes 89 to 100, so a NUL still stands between
    // it and this byte.
    r[120] = '\x7F'; // after the title's NUL: carried through, never shown
    return r;
}

// How record i's row begins: its number and its two letters.
std::string Head(int i) {
    // The indexing must match Record: Head(22) is "22 [PN]". The space after the number keeps
    // Head(2) from matching the row of record 22.
    return std::to_string(i) + " [" + "ABPT"[i % 4] + "$AFKNY"[i % 6] + "]";
}

// Slot k starts at byte 194 * k, which Without relies on. Records(0) is an empty file, not a
// missing one.
std::string Records(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += Record(i);
    return s;
}

// Builds the expected DIRMES.OK after deletions. Slots count in the original file, so earlier
// removals do not shift later ones: Without(Records(3), {1}) is Record(0) followed by Record(2),
// 388 bytes. A slot past the end removes nothing.
std::string Without(const std::string& file, std::vector<int> slots) {
    std::string s;
    for (std::size_t at = 0; at < file.size(); at += 194) {
        int slot = static_cast<int>(at / 194);
        bool gone = false;
        for (int d : slots)
            gone = gone || d == slot;
        if (!gone)
            s += file.substr(at, 194);
    }
    return s;
}

// This is the file that GeneratorReproducesTheSample rebuilds byte for byte, so the sample and the
// generator have to change together.
std::string Sample() {
    return ReadFile(EXAMPLE_DIRMES);
}

// The count must not be negative, as the cast would turn it into a huge size.
std::vector<std::string> Repeat(const std::string& event, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), event);
}

// Splices repeated steps into a script; the parts keep their order.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Rows first..last of the list on a printed screen (-1: the last screen)
// begin with text.
struct RowCheck {
    // Counts from 0 over the "screen" events of the script, so 1 is the second screen printed.
    int screen;
    int first;
    int last;
    std::string text;
};

// What stands under a file's name before the run.
enum class Entry {
    kFile,          // a regular file of the scenario's bytes (none when it has no bytes)
    kFifo,          // a named pipe
    kDirectory,     // an empty directory
    kLinkToSys,     // a symbolic link to DIRMES.SYS
    kHardLinkToSys, // a second name of DIRMES.SYS
    kLinkElsewhere, // a symbolic link to a file of the scenario's bytes outside the directory
};

// The defaults describe a run with neither file present that ends with exit code 0 and writes
// nothing; a scenario names only what differs. Designated initializers have to follow the order of
// the fields, so moving a field breaks the scenarios that name it.
struct Scenario {
    // Only a pointer is kept: a name built at run time must outlive the RunScenario call.
    const char* name = "";
    // An empty string is a file of 0 bytes, unlike nullopt. Leave this unset for a FIFO or a
    // directory, because RunScenario reads the entry back as a file whenever bytes are given.
    std::optional<std::string> sys = std::nullopt; // nullopt: no DIRMES.SYS at all
    Entry sys_as = Entry::kFile;
    std::optional<unsigned> sys_mode = std::nullopt;
    std::optional<std::string> ok_before = std::nullopt; // an existing DIRMES.OK
    Entry ok_as = Entry::kFile;
    std::optional<unsigned> ok_mode_before = std::nullopt;
    std::vector<std::string> events = {};
    Environment env = {};
    int exit_code = 0;
    // Looked at only when ok_as is kFile; for the other kinds the entry itself, or the target of
    // the link, is checked instead.
    std::optional<std::string> ok_after =
        std::nullopt; // nullopt: DIRMES.OK stays as it was (or absent)
    std::optional<unsigned> ok_mode = std::nullopt; // DIRMES.OK's permission bits after the run
    // These texts are searched for in the whole output, so they may stand on any screen; rows ties
    // a text to one screen and place.
    std::vector<std::string> shown = {};
    std::vector<std::string> not_shown = {};
    std::vector<RowCheck> rows = {};
};

// Follows symbolic links, so a link gives the mode of its target. The mask drops the file type:
// 0100644 becomes 0644. When stat fails, the test is marked as failed and the zeroed struct gives
// 0.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// DIRMES.SYS has to be made before DIRMES.OK, since a hard link needs its target to exist. Bytes
// matter only for kFile and kLinkElsewhere.
void Make(const fs::path& at, Entry kind, const std::optional<std::string>& bytes,
          const fs::path& elsewhere) {
    switch (kind) {
    case Entry::kFile:
        if (bytes)
            WriteFile(at, *bytes);
        break;
    case Entry::kFifo:
        // A failed ASSERT leaves only Make; RunScenario carries on after it.
        ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
        break;
    case Entry::kDirectory:
        fs::create_directory(at);
        break;
    case Entry::kLinkToSys:
        // The relative target resolves in the directory of the link, and ExpectStill compares this
        // exact text.
        fs::create_symlink("DIRMES.SYS", at);
        break;
    case Entry::kHardLinkToSys:
        fs::create_hard_link(at.parent_path() / "DIRMES.SYS", at);
        break;
    case Entry::kLinkElsewhere:
        // The target is written even without bytes, so the link does not dangle. It lies outside
        // work(), where the search for stray files does not meet it.
        WriteFile(elsewhere, bytes.value_or(""));
        fs::create_symlink(elsewhere, at);
        break;
    }
}

// The entry under the name is still the one Make put there.
void ExpectStill(const fs::path& at, Entry kind, const fs::path& elsewhere) {
    // symlink_status looks at the entry itself. Following the link would hide that a link had been
    // replaced by a regular file.
    const fs::file_status status = fs::symlink_status(at);
    switch (kind) {
    case Entry::kFile:
        // Nothing to test here: RunScenario compares the bytes or the absence of a regular file
        // itself.
        break;
    case Entry::kFifo:
        EXPECT_TRUE(fs::is_fifo(status)) << at;
        break;
    case Entry::kDirectory:
        EXPECT_TRUE(fs::is_directory(status) && fs::is_empty(at)) << at;
        break;
    case Entry::kLinkToSys:
        EXPECT_TRUE(fs::is_symlink(status) && fs::read_symlink(at) == "DIRMES.SYS") << at;
        break;
    case Entry::kHardLinkToSys:
        // equivalent asks whether both names lead to the same file, so a copy with equal bytes
        // fails.
        EXPECT_TRUE(fs::is_regular_file(status) &&
                    fs::equivalent(at, at.parent_path() / "DIRMES.SYS"))
            << at;
        break;
    case Entry::kLinkElsewhere:
        EXPECT_TRUE(fs::is_symlink(status) && fs::read_symlink(at) == elsewhere) << at;
        break;
    }
}

std::string ListRow(const std::vector<std::string>& screen, int row) {
    std::size_t at = static_cast<std::size_t>(kListTop + row);
    // A row below the printed screen gives an empty string, so the check on it fails with a
    // message instead of reading past the end.
    return at < screen.size() ? screen[at] : std::string();
}

// Sets up both entries in a fresh directory, runs the script once, then compares the entries,
// bytes, modes, stray files, printed texts and list rows with the scenario. A failed ASSERT in
// here ends this scenario only, and the loop in the test goes on with the next one.
void RunScenario(const Scenario& s) {
    SCOPED_TRACE(s.name);
    TempDir dir;
    const fs::path sys = dir.work() / "DIRMES.SYS";
    const fs::path ok = dir.work() / "DIRMES.OK";
    const fs::path sys_elsewhere = dir.base() / "real.sys";
    const fs::path ok_elsewhere = dir.base() / "other.ok";
    Make(sys, s.sys_as, s.sys, sys_elsewhere);
    // The mode is set after the bytes are written, as a 0444 file could not be filled by an
    // ordinary user. Setting it outright also makes it independent of the umask of the test
    // process.
    if (s.sys_mode)
        fs::permissions(sys, fs::perms(*s.sys_mode));
    Make(ok, s.ok_as, s.ok_before, ok_elsewhere);
    if (s.ok_mode_before)
        fs::permissions(ok, fs::perms(*s.ok_mode_before));
    // Taken before the run even when the scenario sets no mode, so that any change is noticed.
    // Without bytes there may be no file to ask.
    const std::optional<unsigned> sys_mode =
        s.sys ? std::optional<unsigned>(ModeOf(sys)) : std::nullopt;

    RunResult r = RunDiredit(dir, s.events, s.env);

    EXPECT_EQ(r.exit_code, s.exit_code) << r.err << r.out;
    ExpectStill(sys, s.sys_as, sys_elsewhere);
    if (s.sys) {
        // EXPECT_TRUE on the comparison keeps the binary contents, up to 970,194 bytes here, out
        // of the failure message.
        EXPECT_TRUE(ReadFile(sys) == *s.sys) << "DIRMES.SYS changed";
        EXPECT_EQ(ModeOf(sys), *sys_mode) << "DIRMES.SYS changed its mode";
    } else if (s.sys_as == Entry::kFile) {
        // A missing input must stay missing: the program may not create it by trying to open it.
        EXPECT_FALSE(fs::exists(sys));
    }
    ExpectStill(ok, s.ok_as, ok_elsewhere);
    // The order of these branches matters: the kinds other than kFile are settled first, so
    // ok_after and ok_before describe a regular file in the branches below.
    if (s.ok_as == Entry::kLinkElsewhere) {
        EXPECT_TRUE(ReadFile(ok_elsewhere) == s.ok_before.value_or("")) << "written through a link";
    } else if (s.ok_as != Entry::kFile) {
        // The entry itself was checked; a link to DIRMES.SYS was checked with it.
    } else if (s.ok_after) {
        // ASSERT rather than EXPECT, because the reads below need the file.
        ASSERT_TRUE(fs::exists(ok)) << "no DIRMES.OK";
        std::string written = ReadFile(ok);
        // The size is tested apart from the bytes, so that a record cut in two is reported as such
        // and not just as a difference.
        EXPECT_EQ(written.size() % 194, 0u) << "DIRMES.OK ends in part of a record";
        EXPECT_EQ(written.size(), s.ok_after->size());
        EXPECT_TRUE(written == *s.ok_after) << "DIRMES.OK differs";
    } else if (s.ok_before) {
        // Covers both a save that was declined and one that could not open its output: the older
        // file has to survive whole.
        EXPECT_TRUE(ReadFile(ok) == *s.ok_before) << "DIRMES.OK was touched";
    } else {
        EXPECT_FALSE(fs::exists(ok)) << "DIRMES.OK was written";
    }
    if (s.ok_mode) {
        EXPECT_EQ(ModeOf(ok), *s.ok_mode) << "mode of DIRMES.OK";
    }
    // Nothing else appears in the directory.
    for (const auto& entry : fs::directory_iterator(dir.work())) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "DIRMES.SYS" || name == "DIRMES.OK") << name;
    }
    for (const auto& text : s.shown)
        EXPECT_NE(r.out.find(text), std::string::npos) << "not shown: " << text << "\n" << r.out;
    for (const auto& text : s.not_shown)
        EXPECT_EQ(r.out.find(text), std::string::npos) << "shown: " << text << "\n" << r.out;

    auto screens = Screens(r.out);
    for (const auto& check : s.rows) {
        // Needed before the index is worked out: with no screens, -1 would give index -1, which
        // passes the ASSERT_LT below.
        ASSERT_FALSE(screens.empty()) << r.out;
        // With four screens, -1 becomes 3.
        int index = check.screen < 0 ? static_cast<int>(screens.size()) - 1 : check.screen;
        ASSERT_LT(index, static_cast<int>(screens.size())) << r.out;
        // Both ends are included. rfind with position 0 can match only at the start of the row,
        // which makes it a test for a prefix.
        for (int row = check.first; row <= check.last; ++row)
            EXPECT_EQ(ListRow(screens[index], row).rfind(check.text, 0), 0u)
                << "screen " << index << " row " << row << " should begin with " << check.text
                << "\n"
                << r.out;
    }
}

// Texts are matched as bytes of the output. Letters outside ASCII are written as one-byte escapes,
// as in "Tama\xF1o"; a hex digit directly after such an escape would be read as part of it.
const char kCount300[] = "300 mensajes en su DIRMES.SYS !";
const char kCountTail[] = "Si te gusta el PRG, enviame un MSG/QSL";
const char kDialogCaption[] = "73 DX, QX7RDM PSE K K (hi hi)";
// Expected when an empty row within the table is viewed, and forbidden where the command must do
// nothing at all.
const char kEmptySlot[] = "Lo siento, esta ficha esta vacia";

TEST(DireditScenarios, TypicalUseAndViews) {
    const std::string sample = Sample();
    // The first Enter closes the opening message, so a "screen" before it prints the record count.
    // In the first scenario screen 0 is that message, screen 1 the list after the deletion and
    // screen 2 the exit dialog. The inconsistent record is Record(2) with its first two bytes
    // replaced, so its slot number is still 2.
    const Scenario scenarios[] = {
        {.name = "typical use: page 10, delete row 3, leave with OK",
         .sys = sample,
         .events = {"screen", "Enter", kPageDownClick, ClickRow(3), "Alt+B", "screen", "Alt+S",
                    "screen", "o"},
         .ok_after = Without(sample, {223}),
         .shown = {kCount300, kCountTail, kDialogCaption, "El fichero de salida se llama,"},
         .rows = {{1, 3, 3, "BORRADA"}}},
        {.name = "details of slot 223",
         .sys = sample,
         .events = {"Enter", kPageDownClick, ClickRow(3), "Alt+V", "screen", "Enter", "Alt+S", "g"},
         .shown = {"[Posicion Absoluta: 223] ", "\xBF Que te parece el MSG ?", "Tama\xF1o: "}},
        {.name = "viewing an empty row ends the program",
         .sys = Records(3),
         .events = {"Enter", ClickRow(8), "Alt+V", "screen", "Enter"},
         .exit_code = 1,
         .shown = {kEmptySlot},
         .not_shown = {kDialogCaption}},
        {.name = "about box",
         .sys = Records(3),
         .events = {"Enter", "Alt+A", "screen", "Enter", "Alt+S", "g"},
         .shown = {"Mini-Editor experimental del DIRMES.SYS para software de BBS de",
                   "Acerca de.."}},
        {.name = "an inconsistent record is listed, viewed and deleted",
         .sys = Records(2) + std::string("p ") + Record(2).substr(2),
         .events = {"Enter", "screen", ClickRow(2), "Alt+V", "screen", "Enter", ClickRow(2),
                    "Alt+B", "Alt+S", "o"},
         .ok_after = Records(2),
         .shown = {"[Posicion Absoluta: 2] ", "Tipo/Estado: p "},
         .rows = {{0, 2, 2, "FICHA NO CONSISTENTE (PUEDES BORRARME)"},
                  {0, 1, 1, Head(1) + "  [QX1A -> QX2B@QX9Z.#TST] Mensaje 1"}}},
    };
    for (const auto& s : scenarios)
        RunScenario(s);
}

TEST(DireditScenarios, ScrollClamp) {
    // The last page is the record count divided by 22, rounded down: 43 gives 1, 44 gives 2 and
    // 300 gives 13. Page 2 of 44 records starts at slot 44, one past the last, and so is empty.
    // With 300 records two steps of ten stop at 13, whose first slot is 286; ten back is page 3,
    // slot 66, and the next step stops at 0.
    const Scenario scenarios[] = {
        {.name = "0 records: every step stays on page 0",
         .sys = "",
         .events = {"screen", "Enter", "PgDn", "screen", "Ctrl+PgDn", "screen", "PgUp", "Ctrl+PgUp",
                    "screen", "Alt+S", "o"},
         .ok_after = "",
         .shown = {"0 mensajes en su DIRMES.SYS !", kCountTail},
         .rows = {{1, 0, 21, "BORRADA"}, {2, 0, 21, "BORRADA"}, {3, 0, 21, "BORRADA"}}},
        {.name = "43 records: the last page is 1",
         .sys = Records(43),
         .events = {"Enter", "Ctrl+PgDn", "screen", "PgDn", "screen", "Alt+S", "g"},
         .rows = {{0, 0, 0, Head(22)},
                  {0, 20, 20, Head(42)},
                  {0, 21, 21, "BORRADA"},
                  {1, 0, 0, Head(22)},
                  {1, 21, 21, "BORRADA"}}},
        {.name = "44 records: page 2 is reachable and empty",
         .sys = Records(44),
         .events = {"Enter", "Ctrl+PgDn", "screen", "PgUp", "screen", "Alt+S", "g"},
         .rows = {{0, 0, 21, "BORRADA"}, {1, 0, 0, Head(22)}, {1, 21, 21, Head(43)}}},
        {.name = "300 records: page 13, then back by ten and clamped at 0",
         .sys = Records(300),
         .events = {"Enter", "Ctrl+PgDn", "Ctrl+PgDn", "screen", "Ctrl+PgUp", "screen", "Ctrl+PgUp",
                    "screen", "PgUp", "screen", "Alt+S", "g"},
         .rows = {{0, 0, 0, Head(286)},
                  {0, 13, 13, Head(299)},
                  {0, 14, 21, "BORRADA"},
                  {1, 0, 0, Head(66)},
                  {2, 0, 0, Head(0)},
                  {3, 0, 0, Head(0)}}},
    };
    for (const auto& s : scenarios)
        RunScenario(s);
}

TEST(DireditScenarios, ThumbDragChangesNothing) {
    // The selected row survives the drag: the delete after it removes slot 3.
    TempDir dir;
    const std::string sys = Records(300);
    WriteFile(dir.work() / "DIRMES.SYS", sys);
    // Starts near the top of the scroll bar, where the thumb stands on page 0, and lets go nine
    // rows lower.
    const std::string drag =
        "drag " + std::to_string(kScrollCol) + " 3 " + std::to_string(kScrollCol) + " 12";
    RunResult r =
        RunDiredit(dir, {"Enter", ClickRow(3), "screen", drag, "screen", "Alt+B", "Alt+S", "o"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto screens = Screens(r.out);
    // Both screens must exist before they are indexed below.
    ASSERT_EQ(screens.size(), 2u) << r.out;
    EXPECT_EQ(screens[0], screens[1]);
    // Had the drag moved the page or dropped the selection, the deletion would have hit another
    // slot or none.
    EXPECT_TRUE(ReadFile(dir.work() / "DIRMES.OK") == Without(sys, {3}));
    EXPECT_TRUE(ReadFile(dir.work() / "DIRMES.SYS") == sys);
}

TEST(DireditScenarios, ExitDialogButtons) {
    const std::string sys = Records(30);
    // Present before each run, so a way out that saves must replace it entirely and one that does
    // not must leave it alone. Its 18 bytes cannot pass for whole records.
    const std::string old = "an older DIRMES.OK";
    struct Way {
        const char* name;
        const char* key;
        bool writes;
    };
    const Way ways[] = {
        {"OK", "o", true},         {"Alt+O", "Alt+O", true}, {"Enter without focus", "Enter", true},
        {"NO GRABAR", "g", false}, {"Cancelar", "c", false}, {"Esc", "Esc", false},
        {"Close", "Alt+F4", false}};
    // Two openers times seven ways out make 14 runs, each in a directory of its own and each
    // expected to end with exit code 0, whether it saves or not.
    for (const char* opener : {"Alt+S", "Alt+F4"}) {
        for (const Way& way : ways) {
            // Scenario keeps only the pointer, so this string has to live until RunScenario
            // returns.
            std::string name = std::string(opener) + " then " + way.name;
            Scenario s{.name = name.c_str(),
                       .sys = sys,
                       .ok_before = old,
                       .events = {"Enter", ClickRow(4), "Alt+B", opener, "screen", way.key},
                       .shown = {kDialogCaption, "\xA1 NO GRABAR !"}};
            // For the other ways ok_after stays unset, which makes RunScenario compare DIRMES.OK
            // with the old bytes.
            if (way.writes)
                s.ok_after = Without(sys, {4});
            RunScenario(s);
        }
    }
}

TEST(DireditScenarios, CommandsThatMustNotAct) {
    std::string five_thousand = Records(5000);
    // Slot 4999 is the last of the table. 5000 / 22 gives page 227, where 23 steps of ten stop; it
    // starts at slot 4994, so row 5 is slot 4999 and row 2 is slot 4996. Rows 6 to 21 lie past the
    // table, and viewing one must not even bring up the message for an empty slot. The final
    // deletion of row 2 shows that the commands still work there.
    const Scenario scenarios[] = {
        {.name = "no selected row: view and delete do nothing, also after a page step",
         .sys = Records(50),
         .events = {"Enter", "Alt+V", "Alt+B", "PgDn", "Alt+B", "Alt+V", "screen", "Alt+S", "o"},
         .ok_after = Records(50),
         .not_shown = {kEmptySlot},
         .rows = {{0, 0, 0, Head(22)}}},
        {.name = "deleting an empty slot changes nothing",
         .sys = Records(3),
         .events = {"Enter", ClickRow(1), "Alt+B", ClickRow(1), "Alt+B", ClickRow(7), "Alt+B",
                    "screen", "Alt+S", "o"},
         .ok_after = Without(Records(3), {1}),
         .rows = {{0, 0, 0, Head(0)}, {0, 1, 1, "BORRADA"}, {0, 2, 2, Head(2)}}},
        {.name = "page 227: rows past slot 4999 are empty and never acted on",
         .sys = five_thousand,
         .events = Join({{"Enter"},
                         Repeat("Ctrl+PgDn", 23),
                         {"screen", ClickRow(10), "Alt+V", "Alt+B", ClickRow(21), "Alt+B", "Alt+V",
                          "screen", ClickRow(2), "Alt+B", "Alt+S", "o"}}),
         .ok_after = Without(five_thousand, {4996}),
         .not_shown = {kEmptySlot},
         .rows = {{0, 0, 0, Head(4994)},
                  {0, 5, 5, Head(4999)},
                  {0, 6, 21, "BORRADA"},
                  {1, 0, 0, Head(4994)},
                  {1, 6, 21, "BORRADA"}}},
    };
    for (const auto& s : scenarios)
        RunScenario(s);
}

TEST(DireditScenarios, FilesAndFailures) {
    const std::string three = Records(3);
    // Makes 682 bytes, three records and 100 bytes of a fourth; the expected output adds 94 zeros
    // to reach 776, which is 4 * 194.
    const std::string short_last = three + Record(3).substr(0, 100);
    // A failed load shows two boxes, the error and then the count, hence two pairs of "screen" and
    // "Enter". The count tells how far the load came: 2 after the failing read, 3 after the
    // failing allocation. With writes failing after the first, only Record(0) is saved, and two
    // Enters answer for the two records left.
    const Scenario scenarios[] = {
        {.name = "missing DIRMES.SYS",
         .sys = std::nullopt,
         .events = {"screen", "Enter", "screen", "Enter"},
         .exit_code = 1,
         .shown = {"Fichero no encontrado", "0 mensajes en su DIRMES.SYS !"}},
        {.name = "read-only DIRMES.SYS",
         .sys = three,
         .sys_mode = 0444,
         .events = {"screen", "Enter", "screen", "Enter"},
         .exit_code = 1,
         .shown = {"Fichero no encontrado", "0 mensajes en su DIRMES.SYS !"}},
        {.name = "short last record is completed with zeros",
         .sys = short_last,
         .events = {"screen", "Enter", "Alt+S", "o"},
         .ok_after = short_last + std::string(94, '\0'),
         .shown = {"4 mensajes en su DIRMES.SYS !"}},
        {.name = "more than 5000 records: the file is refused",
         .sys = Records(5001),
         .events = {"screen", "Enter", "screen", "Enter"},
         .exit_code = 1,
         .shown = {"Lo siento, DIRMES.SYS tiene mas de 5000 fichas",
                   "0 mensajes en su DIRMES.SYS !"}},
        {.name = "a failed read during the load",
         .sys = Records(5),
         .events = {"screen", "Enter", "screen", "Enter"},
         .env = {{"WIN16_FAIL_LREAD_AFTER", "2"}},
         .exit_code = 1,
         .shown = {"Error en lectura del DIRMES.SYS", "2 mensajes en su DIRMES.SYS !"}},
        {.name = "no memory for the next record",
         .sys = Records(5),
         .events = {"screen", "Enter", "screen", "Enter"},
         .env = {{"WIN16_FAIL_GLOBALALLOC_AFTER", "3"}},
         .exit_code = 1,
         .shown = {"Error en lectura", "3 mensajes en su DIRMES.SYS !"}},
        {.name = "DIRMES.OK cannot be created",
         .sys = three,
         .ok_before = "read-only output",
         .ok_mode_before = 0444,
         .events = {"Enter", "Alt+S", "o", "screen", "Enter"},
         .exit_code = 1,
         .shown = {"No puedo abrir un fichero de escritura"}},
        {.name = "failing writes are reported and the save goes on",
         .sys = three,
         .events = {"Enter", "Alt+S", "o", "screen", "Enter", "Enter"},
         .env = {{"WIN16_FAIL_LWRITE_AFTER", "1"}},
         .exit_code = 1,
         .ok_after = Record(0),
         .shown = {"Error de escritura en DIRMES.ok"}},
    };
    for (const auto& s : scenarios)
        RunScenario(s);
}

// A write that the disk cuts short, at every byte of the second record
// written: DIRMES.OK keeps the whole records before it and nothing of it.
TEST(DireditScenarios, AShortWriteLeavesOnlyWholeRecords) {
    const std::string sys = Records(4);
    // Three records, 582 bytes, are due to be saved. The room tried below ends at 388, so the
    // third cannot fit in any run and exit code 1 is right throughout.
    const std::string save = Without(sys, {1});
    for (int k = 0; k <= 194; ++k) {
        // Runs from 194 to 388. The division rounds down to whole records: room for 300 bytes
        // leaves 194 in DIRMES.OK, and only 388 leaves two records.
        const int room = 194 + k;
        const std::string name = "the disk holds " + std::to_string(room) + " bytes";
        RunScenario(
            {.name = name.c_str(),
             .sys = sys,
             .events = {"Enter", ClickRow(1), "Alt+B", "Alt+S", "o", "screen", "Enter", "Enter"},
             .env = {{"WIN16_SHORT_LWRITE_AFTER", std::to_string(room)}},
             .exit_code = 1,
             .ok_after = save.substr(0, 194 * static_cast<std::size_t>(room / 194)),
             .shown = {"Error de escritura en DIRMES.ok"}});
    }
}

// Names that lead to something other than a file of their own: the load or
// the save shows its error box at once, and nothing is written through them.
TEST(DireditScenarios, OddEntriesUnderTheTwoNames) {
    const std::string three = Records(3);
    const std::vector<std::string> load_fails = {"screen", "Enter", "screen", "Enter"};
    // Record 1 is deleted first so that the data to save differs from DIRMES.SYS. A save that went
    // through a link to it would then change its bytes, which RunScenario notices.
    const std::vector<std::string> save_fails = {"Enter", ClickRow(1), "Alt+B", "Alt+S",
                                                 "o",     "screen",    "Enter"};
    const char kNotFound[] = "Fichero no encontrado";
    const char kCannotCreate[] = "No puedo abrir un fichero de escritura";
    // Opening a FIFO for reading without a writer normally blocks, so a program that tried it
    // would be killed and fail on its exit code. For DIRMES.OK, ExpectStill makes sure the odd
    // entry was not removed or replaced either.
    const Scenario scenarios[] = {
        {.name = "DIRMES.SYS is a FIFO",
         .sys_as = Entry::kFifo,
         .events = load_fails,
         .exit_code = 1,
         .shown = {kNotFound, "0 mensajes en su DIRMES.SYS !"}},
        {.name = "DIRMES.SYS is a directory",
         .sys_as = Entry::kDirectory,
         .events = load_fails,
         .exit_code = 1,
         .shown = {kNotFound, "0 mensajes en su DIRMES.SYS !"}},
        {.name = "DIRMES.SYS is a link to a file elsewhere: loaded as that file",
         .sys = three,
         .sys_as = Entry::kLinkElsewhere,
         .events = {"screen", "Enter", ClickRow(1), "Alt+B", "Alt+S", "o"},
         .ok_after = Without(three, {1}),
         .shown = {"3 mensajes en su DIRMES.SYS !"}},
        {.name = "DIRMES.OK is a FIFO",
         .sys = three,
         .ok_as = Entry::kFifo,
         .events = save_fails,
         .exit_code = 1,
         .shown = {kCannotCreate}},
        {.name = "DIRMES.OK is a directory",
         .sys = three,
         .ok_as = Entry::kDirectory,
         .events = save_fails,
         .exit_code = 1,
         .shown = {kCannotCreate}},
        {.name = "DIRMES.OK is a symbolic link to DIRMES.SYS",
         .sys = three,
         .ok_as = Entry::kLinkToSys,
         .events = save_fails,
         .exit_code = 1,
         .shown = {kCannotCreate}},
        {.name = "DIRMES.OK is a hard link to DIRMES.SYS",
         .sys = three,
         .ok_as = Entry::kHardLinkToSys,
         .events = save_fails,
         .exit_code = 1,
         .shown = {kCannotCreate}},
        {.name = "DIRMES.OK is a symbolic link to another file",
         .sys = three,
         .ok_before = "someone else's file",
         .ok_as = Entry::kLinkElsewhere,
         .events = save_fails,
         .exit_code = 1,
         .shown = {kCannotCreate}},
    };
    for (const auto& s : scenarios)
        RunScenario(s);
}

TEST(DireditScenarios, ModeOfDirmesOk) {
    const std::string three = Records(3);
    // Nothing is deleted, so the saved file equals the input and only the modes vary between the
    // scenarios.
    const std::vector<std::string> save = {"Enter", "Alt+S", "o"};
    // RunDiredit sets the umask 022, under which a file created with 0664 comes out as 0644.
    // Expecting 0664 therefore shows that the bits are set explicitly. In the last scenario the
    // two files start with different modes, so a copied mode would show.
    const Scenario scenarios[] = {
        {.name = "a private DIRMES.SYS gives a private new DIRMES.OK",
         .sys = three,
         .sys_mode = 0600,
         .events = save,
         .ok_after = three,
         .ok_mode = 0600},
        {.name = "a new DIRMES.OK gets the bits of DIRMES.SYS, not the umask's",
         .sys = three,
         .sys_mode = 0664,
         .events = save,
         .ok_after = three,
         .ok_mode = 0664},
        {.name = "an existing DIRMES.OK keeps its own bits",
         .sys = three,
         .sys_mode = 0600,
         .ok_before = "older",
         .ok_mode_before = 0644,
         .events = save,
         .ok_after = three,
         .ok_mode = 0644},
    };
    for (const auto& s : scenarios)
        RunScenario(s);
}

TEST(DireditSample, GeneratorReproducesTheSample) {
    TempDir dir;
    const fs::path out = dir.base() / "DIRMES.SYS";
    support::Command command;
    command.program = GEN_DIRMES_PATH;
    command.args = {"300", out.string()};
    // Stops here if the generator fails, before its output is read.
    ASSERT_EQ(support::Run(command).status, 0);
    // The bytes must match exactly, so the generator may not let anything that varies between
    // runs, such as the time, into its output.
    EXPECT_TRUE(ReadFile(out) == Sample());
}

} // namespace
