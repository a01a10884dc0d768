// Runs the built zebstrip where the host works against it: links in place
// of the files it touches, special files, a working directory that is gone,
// standard handles closed, messages of other owners.

#include "support/files.h"
#include "support/temp_dir.h"
#include "test_drive.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/stat.h>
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

} // namespace
