// Runs the built zebstrip where the host works against it: links in place
// of the files it touches, special files, a working directory that is gone,
// standard handles closed, messages of other owners.

#include "support/files.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "test_drive.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zebtest::crlf;
using zebtest::Hostile;
using zebtest::run_binary;
using zebtest::TestDrive;

const std::string kMsg = crlf(
    {"SP K2QRS", "R:921204/0800z @:N0CALL #:1", "R:921204/0700z #:1", "Short note.", "R:late"});
const std::string kMsgStripped = crlf({"SP K2QRS", "R:921204/0700z #:1", "Short note."});
const std::string kList = crlf({"R:x @:N0CALL #:1"});
const std::string kMessage = "zeb/mail/mail1/M_000001.MES";

// "75 at 10920" for the last failure line of a run's output, "" when none.
std::string failure_of(const std::string& out) {
    static const std::regex line(" ([0-9]+) +([0-9]+) \r\n");
    std::string found;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
         ++it)
        found = (*it)[1].str() + " at " + (*it)[2].str();
    return found;
}

// A stranger's file outside the drive: 0600, with text of its own.
struct Stranger {
    support::TempDir temp{"zebstrip-stranger"};
    fs::path dir = temp.path();
    Stranger() {
        support::WriteFile(dir / "victim", "R:x @:N0CALL #:1\r\nprivate\r\n");
        chmod((dir / "victim").c_str(), 0600);
    }
    bool untouched() const {
        struct stat st {};
        return support::ReadFileOrEmpty(dir / "victim") == "R:x @:N0CALL #:1\r\nprivate\r\n" &&
               stat((dir / "victim").c_str(), &st) == 0 && (st.st_mode & 0777) == 0600 &&
               !fs::exists(dir / "absent");
    }
};

// A link to the stranger's file (or to a name there that does not exist) in
// place of each name the run opens, creates, empties or deletes: the run
// refuses to open it (75), never writes, empties, deletes or copies what is
// behind it, and a link it deletes is removed itself.
TEST(HostileHost, NoFileBehindALinkIsEverTouched) {
    struct Case {
        std::string link;
        std::string failure; // failure line of the run, empty for a quiet end
        bool link_stays;     // a list file that is a link is deleted: the link goes
        bool message_kept;   // the message is unchanged
    };
    const Case cases[] = {
        {"zeb/zebstrip.$$$", "75 at 10920", true, true},
        {kMessage, "75 at 10930", true, false},
        {"LIST.TXT", "", false, true},
    };
    for (const char* target : {"victim", "absent"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.link + " -> " + target);
            Stranger stranger;
            TestDrive d;
            d.put(kMessage, kMsg);
            d.put("LIST.TXT", kList);
            fs::remove(d.root() / c.link);
            fs::create_symlink(stranger.dir / target, d.root() / c.link);
            auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(failure_of(r.out), c.failure) << r.out;
            EXPECT_TRUE(stranger.untouched());
            EXPECT_EQ(fs::is_symlink(d.root() / c.link), c.link_stays);
            if (c.message_kept) {
                EXPECT_EQ(d.get(kMessage), kMsg);
            }
            for (const auto& [path, bytes] : d.snapshot())
                EXPECT_EQ(bytes.find("private"), std::string::npos) << "copied into " << path;
        }
    }
}

// A link at a kept-text name counts as taken, dangling or not: the text goes
// under the next name, and nothing behind the link is written.
TEST(HostileHost, KeptTextNeverGoesBehindALink) {
    for (const char* target : {"victim", "absent"}) {
        SCOPED_TRACE(target);
        Stranger stranger;
        TestDrive d;
        d.put(kMessage, kMsg);
        d.put("LIST.TXT", kList);
        d.put("zeb/zebstrip.$$$", "text of a dead run");
        fs::create_symlink(stranger.dir / target, d.root() / "zeb/ZEBSTRIP.SAV");
        auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(d.get("zeb/ZEBSTRIP.S01"), "text of a dead run");
        EXPECT_EQ(d.get(kMessage), kMsgStripped);
        EXPECT_TRUE(fs::is_symlink(d.root() / "zeb/ZEBSTRIP.SAV"));
        EXPECT_TRUE(stranger.untouched());
    }
}

// Only regular files are opened: a FIFO, a directory or a device fails at its
// step at once (68 for a FIFO or a device, 75 for a directory); nothing waits
// or reads forever, and none of them is deleted.
TEST(HostileHost, SpecialFilesFailAtTheirStepWithoutWaiting) {
    struct Case {
        std::string name;
        std::string kind;
        std::string failure;
    };
    for (const Case& c :
         {Case{kMessage, "fifo", "68 at 10930"}, Case{kMessage, "dir", "75 at 10930"},
          Case{"zeb/zebstrip.$$$", "fifo", "68 at 10920"},
          Case{"zeb/zebstrip.$$$", "dir", "75 at 10920"}, Case{"LIST.TXT", "fifo", ""}}) {
        SCOPED_TRACE(c.name + " as " + c.kind);
        TestDrive d;
        d.put(kMessage, kMsg);
        d.put("LIST.TXT", kList);
        fs::remove(d.root() / c.name);
        if (c.kind == "fifo")
            ASSERT_EQ(mkfifo((d.root() / c.name).c_str(), 0644), 0);
        else
            fs::create_directory(d.root() / c.name);
        auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(failure_of(r.out), c.failure) << r.out;
        EXPECT_TRUE(c.kind == "fifo" ? fs::is_fifo(d.root() / c.name)
                                     : fs::is_directory(d.root() / c.name));
    }
    // A device as the list file, on the drive "/" (the host's root): the run
    // ends quietly and the device is not deleted.
    TestDrive d;
    EXPECT_EQ(
        zebtest::run_binary_hostile(d, {"/C:N0CALL", "/F:/dev/zero"}, Hostile::DriveIsHostRoot), 0);
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

// Started in a directory that no longer exists, a relative list-file name
// names nothing (the run ends quietly); names from the root still work.
TEST(HostileHost, WorkingDirectoryThatIsGone) {
    TestDrive d;
    d.put(kMessage, kMsg);
    d.put("LIST.TXT", kList);
    EXPECT_EQ(zebtest::run_binary_hostile(d, {"/C:N0CALL", "/F:LIST.TXT"},
                                          Hostile::WorkingDirectoryRemoved),
              0);
    EXPECT_EQ(d.get(kMessage), kMsg);
    EXPECT_TRUE(d.exists("LIST.TXT"));
    EXPECT_EQ(zebtest::run_binary_hostile(d, {"/C:N0CALL", "/F:\\LIST.TXT"},
                                          Hostile::WorkingDirectoryRemoved),
              0);
    EXPECT_EQ(d.get(kMessage), kMsgStripped);
    EXPECT_FALSE(d.exists("LIST.TXT"));
}

// With standard input, output and error closed at the start, no file of the
// run takes their place: console output never lands in a file.
TEST(HostileHost, ClosedStandardHandles) {
    TestDrive d;
    d.put(kMessage, kMsg);
    d.put("zeb/mail/mail2/M_000002.MES", kMsg);
    d.put("LIST.TXT", kList + crlf({"R:x @:N0CALL #:2"}));
    EXPECT_EQ(zebtest::run_binary_hostile(d, {"/C:N0CALL", "/F:LIST.TXT"},
                                          Hostile::StandardHandlesClosed),
              0);
    EXPECT_EQ(d.get(kMessage), kMsgStripped);
    EXPECT_EQ(d.get("zeb/mail/mail2/M_000002.MES"), kMsgStripped);
    EXPECT_FALSE(d.exists("LIST.TXT"));
    EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
}

// A rewritten message keeps its permission bits, and (when we may set them)
// its owner and group.
TEST(HostileHost, RewrittenMessageKeepsModeAndOwner) {
    TestDrive d;
    d.put(kMessage, kMsg);
    d.put("LIST.TXT", kList);
    const fs::path host = d.root() / kMessage;
    chmod(host.c_str(), 0600);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(host.c_str(), 4321, 8765), 0);
    }
    auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(d.get(kMessage), kMsgStripped);
    struct stat st {};
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600U);
    EXPECT_EQ(st.st_uid, root ? 4321U : geteuid());
    EXPECT_EQ(st.st_gid, root ? 8765U : getegid());
}

// Each of standard input, output and error closed at the start, for each way
// out of a run: no file of the run takes the descriptor's place, so console
// output or the report never lands in a message, the list file or the work
// file.
TEST(HostileHost, EachStandardHandleClosedForEveryWayOut) {
    struct Way {
        const char* name;
        std::vector<std::string> args;
        bool second_message; // the list names a second message that is missing
        bool rewritten;
        bool list_stays;
    };
    const Way ways[] = {
        {"a whole run", {"/C:N0CALL", "/F:LIST.TXT"}, false, true, false},
        {"a failure ends the scan", {"/C:N0CALL", "/F:LIST.TXT"}, true, true, false},
        {"a missing list file", {"/C:N0CALL", "/F:NOLIST.TXT"}, false, false, true},
        {"the title and a key", {"/V"}, false, false, true},
    };
    for (int closed : {0, 1, 2}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + ", descriptor " + std::to_string(closed) +
                         " closed");
            Stranger stranger;
            TestDrive d;
            d.put(kMessage, kMsg);
            d.put("LIST.TXT", kList + (way.second_message ? crlf({"R:x @:N0CALL #:9"}) : ""));
            support::Command command = zebtest::zebstrip_command(d, way.args);
            command.input = "k";
            (closed == 0   ? command.in
             : closed == 1 ? command.out
                           : command.err) = support::Handle::Closed;
            support::Finished f = support::Run(command);
            EXPECT_TRUE(f.exited && f.status == 0) << f.raw;
            EXPECT_EQ(d.get(kMessage), way.rewritten ? kMsgStripped : kMsg);
            EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
            EXPECT_EQ(d.exists("LIST.TXT"), way.list_stays);
            for (const auto& [path, bytes] : d.snapshot())
                EXPECT_EQ(bytes.find("ZEBS Header"), std::string::npos)
                    << "console output in " << path;
            EXPECT_TRUE(stranger.untouched());
        }
    }
}

// A second name of a file outside the drive (a hard link) behind each name
// the run writes, empties or deletes: the file outside keeps its text and its
// bits. A work file with other names is replaced by a new file of ours, a
// message is made anew as always, a list file is deleted as a name.
TEST(HostileHost, NoFileBehindAHardLinkIsEverWritten) {
    for (const std::string& linked :
         {std::string("zeb/zebstrip.$$$"), kMessage, std::string("LIST.TXT")}) {
        SCOPED_TRACE(linked);
        Stranger stranger;
        TestDrive d;
        d.put(kMessage, kMsg);
        d.put("LIST.TXT", kList);
        const fs::path outside = stranger.dir / "out.log";
        const std::string outside_text = linked == "LIST.TXT" ? kList
                                         : linked == kMessage ? kMsg
                                                              : std::string();
        support::WriteFile(outside, outside_text);
        chmod(outside.c_str(), 0644);
        fs::remove(d.root() / linked);
        fs::create_hard_link(outside, d.root() / linked);
        auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(failure_of(r.out), "") << r.out << r.err;
        EXPECT_EQ(d.get(kMessage), kMsgStripped);
        EXPECT_EQ(support::ReadFileOrEmpty(outside), outside_text);
        struct stat st {};
        ASSERT_EQ(stat(outside.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644U);
        EXPECT_EQ(st.st_nlink, 1U) << "the drive's name was not given up";
        EXPECT_TRUE(stranger.untouched());
    }
}

// Names that the host spells more than one way: the spelling as given is
// the file, else the first in byte order; a work file's other spellings
// that hold text are kept and named like any text of a dead run, never
// emptied or deleted.
TEST(HostileHost, SeveralHostSpellingsOfOneName) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::pair<std::string, std::string>> after; // "" : gone
        std::vector<std::string> said;                          // on standard error
    };
    const std::string dead = "text of a dead run\r\n";
    const Case cases[] = {
        {"an empty work file beside another spelling holding text",
         {{"zeb/zebstrip.$$$", ""}, {"zeb/ZEBSTRIP.$$$", dead}},
         {{"zeb/zebstrip.$$$", ""}, {"zeb/ZEBSTRIP.$$$", ""}, {"zeb/ZEBSTRIP.SAV", dead}},
         {"held text; it is kept in \\zeb\\ZEBSTRIP.SAV"}},
        {"two spellings of the work file, both holding text",
         {{"zeb/zebstrip.$$$", dead + "1"}, {"zeb/ZEBSTRIP.$$$", dead + "2"}},
         {{"zeb/zebstrip.$$$", ""},
          {"zeb/ZEBSTRIP.$$$", ""},
          {"zeb/ZEBSTRIP.SAV", dead + "1"},
          {"zeb/ZEBSTRIP.S01", dead + "2"}},
         {"kept in \\zeb\\ZEBSTRIP.SAV", "kept in \\zeb\\ZEBSTRIP.S01"}},
        {"two spellings of the work file, neither the one given",
         {{"zeb/Zebstrip.$$$", dead + "1"}, {"zeb/ZEBSTRIP.$$$", dead + "2"}},
         {{"zeb/Zebstrip.$$$", ""},
          {"zeb/ZEBSTRIP.$$$", ""},
          {"zeb/ZEBSTRIP.SAV", dead + "2"},
          {"zeb/ZEBSTRIP.S01", dead + "1"}},
         {"kept in \\zeb\\ZEBSTRIP.SAV", "kept in \\zeb\\ZEBSTRIP.S01"}},
        {"two spellings of the message",
         {{"zeb/mail/mail1/m_000001.mes", kMsg}},
         {{"zeb/mail/mail1/m_000001.mes", kMsg}},
         {}},
        {"two spellings of the list file",
         {{"list.txt", kList}},
         {{"list.txt", kList}, {"LIST.TXT", ""}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrive d;
        d.put(kMessage, kMsg);
        d.put("LIST.TXT", kList);
        for (const auto& [name, bytes] : c.files)
            d.put(name, bytes);
        auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(failure_of(r.out), "") << r.out << r.err;
        EXPECT_EQ(d.get(kMessage), kMsgStripped);
        for (const auto& [name, bytes] : c.after) {
            EXPECT_EQ(d.exists(name), !bytes.empty()) << name;
            if (!bytes.empty()) {
                EXPECT_EQ(d.get(name), bytes) << name;
            }
        }
        for (const std::string& words : c.said)
            EXPECT_NE(r.err.find(words), std::string::npos) << r.err;
    }
}

// Every control byte in each text that standard error takes from a file or
// the host (a message path from a routing line, a list-file name from the
// command line, the message a dead run's work file names): shown escaped,
// and each report line stays one line.
TEST(HostileHost, ControlBytesReachStandardErrorEscaped) {
    std::vector<int> controls = {0x7F};
    for (int c = 1; c < 0x20; ++c)
        controls.push_back(c);
    for (int c : controls) {
        SCOPED_TRACE(c);
        const std::string byte(1, static_cast<char>(c));
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        struct Where {
            const char* name;
            std::vector<std::string> args;
            std::string list;
            std::string note; // on a work file left by a dead run
            std::string shown;
        };
        std::vector<Where> wheres = {
            {"the message a dead run's work file names",
             {"/C:N0CALL", "/F:LIST.TXT"},
             kList,
             "\\zeb\\mail\\mail1\\M_" + byte + ".MES",
             "the new text of \\zeb\\mail\\mail1\\M_" + std::string(escaped) + ".MES"},
        };
        // The command tail ends at a CR.
        if (c != 0x0D)
            wheres.push_back({"the list-file name",
                              {"/C:N0CALL", "/F:LI" + byte + "ST.TXT"},
                              kList,
                              "",
                              "list file LI" + std::string(escaped) + "ST.TXT"});
        // A routing line ends at a CR, leaves NUL out and ends at a Ctrl-Z.
        if (c != 0x0D && c != 0x1A)
            wheres.push_back({"a message path from a routing line",
                              {"/C:N0CALL", "/F:LIST.TXT"},
                              "R:x @:N0CALL #:1" + byte + "]2;owned\r\n",
                              "",
                              "M_1" + std::string(escaped) + "]2;owned.MES"});
        for (const Where& w : wheres) {
            SCOPED_TRACE(w.name);
            TestDrive d;
            d.put(kMessage, kMsg);
            d.put("LIST.TXT", w.list);
            if (!w.note.empty()) {
                d.put("zeb/zebstrip.$$$", "text of a dead run\r\n");
                const fs::path work = d.root() / "zeb/zebstrip.$$$";
                if (setxattr(work.c_str(), "user.zebstrip.message", w.note.data(), w.note.size(),
                             0) != 0) {
                    std::printf("skipped: the drive keeps no extended attributes\n");
                    continue;
                }
            }
            auto r = run_binary(d, w.args);
            EXPECT_EQ(r.status, 0);
            EXPECT_NE(r.err.find(w.shown), std::string::npos) << r.err;
            for (char ch : r.err)
                EXPECT_TRUE(ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F))
                    << "raw byte " << static_cast<int>(static_cast<unsigned char>(ch)) << " in "
                    << r.err;
        }
    }
}

} // namespace
