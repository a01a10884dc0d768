// A failing file-services implementation under a run of two messages: every
// file operation in turn fails, with a full disk, a refusal and a disk error.

#include "dos/breaks.h"
#include "dos/failure.h"
#include "dos/host_files.h"
#include "failing_files.h"
#include "stripper/host/run_report.h"
#include "test_drive.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using zebtest::crlf;
using zebtest::FailingFiles;
using zebtest::Op;
using zebtest::TestDrive;

const std::string kList = "\\LIST.TXT";
const std::string kWork = "\\zeb\\zebstrip.$$$";
const std::string kTail = "/C:N0CALL /F:\\LIST.TXT";
const std::string kPath1 = "zeb/mail/mail1/M_000001.MES";
const std::string kPath2 = "zeb/mail/mail2/M_000012.MES";

std::string long_body() {
    std::vector<std::string> lines{"SB ALL @ WW < N1ABC", "R:921203/1200z @:N0CALL #:1",
                                   "R:921203/1100z @:W6XYZ #:77"};
    for (int i = 0; i < 40; ++i)
        lines.push_back("Line " + std::to_string(i) +
                        " of a bulletin long enough to span buffers.");
    lines.push_back("R:921203/1000z @:LATE #:5");
    lines.push_back("73");
    return crlf(lines);
}

const std::string kLeftover = crlf({"SB ALL", "text a run killed in its write-back left"});

struct Fixture {
    std::string msg1 = long_body();
    std::string msg2 = crlf({"SP N0CALL", "R:921204/0800z @:N0CALL #:12", "Short."});
    std::string want1;
    std::string want2 = crlf({"SP N0CALL", "R:921204/0800z @:N0CALL #:12", "Short."});
    bool leftover = false; // the drive holds a work file that a dead run left
    Fixture() {
        std::string stripped = msg1;
        stripped.erase(stripped.find("R:921203/1200z"),
                       std::string("R:921203/1200z @:N0CALL #:1\r\n").size());
        stripped.erase(stripped.find("R:921203/1000z"),
                       std::string("R:921203/1000z @:LATE #:5\r\n").size());
        want1 = stripped;
    }
    void fill(TestDrive& d) const {
        d.put(kPath1, msg1);
        d.put(kPath2, msg2);
        d.put("LIST.TXT",
              crlf({"R:921203/1200z @:N0CALL #:1", "other", "R:921204/0800z @:N0CALL #:12"}));
        d.put("zeb/CONFIG.SYS", "files=20\r\n");
        d.put("OTHER.TXT", "unrelated\r\n");
        if (leftover)
            d.put("zeb/zebstrip.$$$", kLeftover);
    }
};

// Names under which a text may be kept: the work file, and the names that no
// run deletes or empties.
bool is_keep_name(const std::string& path) {
    std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : "";
    return path == "zeb/zebstrip.$$$" || ext == ".SAV" ||
           (ext.size() == 4 && ext.compare(0, 3, ".S0") == 0);
}

bool kept_somewhere(const std::map<std::string, std::string>& files, const std::string& text) {
    for (const auto& [path, bytes] : files)
        if (is_keep_name(path) && bytes == text)
            return true;
    return false;
}

// Where an operation stands: looking at the work file before its first use
// (an open, read, close or rename of it before it is first opened for
// writing), and whether the clean-up's write-out came before it.
struct Phase {
    bool looking_at_work_file = false;
    bool in_clean_up = false;
};

Phase phase_of(const std::vector<Op>& log, int n) {
    Phase phase;
    bool work_used = false;
    for (int i = 0; i < n - 1; ++i) {
        const Op& op = log[static_cast<std::size_t>(i)];
        phase.in_clean_up = phase.in_clean_up || op.kind == "write_out";
        work_used = work_used || (op.kind == "open_write" && op.name == kWork);
    }
    const Op& op = log[static_cast<std::size_t>(n - 1)];
    bool on_work = op.name == kWork || op.name.rfind(kWork + ">", 0) == 0;
    phase.looking_at_work_file =
        on_work && !work_used && op.kind != "open_write" && op.kind != "remove";
    return phase;
}

// The statements an operation can fail at.
std::set<unsigned> statements_for(const Op& op, Phase phase) {
    bool list = op.name == kList;
    bool work = op.name == kWork;
    if (phase.looking_at_work_file)
        return {phase.in_clean_up ? 11270U : 10920U};
    if (op.kind == "write_out")
        return {11250};
    if (op.kind == "open_read")
        return list   ? std::set<unsigned>{10340}
               : work ? std::set<unsigned>{11100}
                      : std::set<unsigned>{10930};
    if (op.kind == "open_write")
        return work ? std::set<unsigned>{10920} : std::set<unsigned>{11120};
    if (op.kind == "read")
        return list   ? std::set<unsigned>{10380, 10390}
               : work ? std::set<unsigned>{11150, 11160}
                      : std::set<unsigned>{10940, 10950};
    if (op.kind == "write")
        return work ? std::set<unsigned>{10956, 10980, 11020, 11080}
                    : std::set<unsigned>{11170, 11200};
    if (op.kind == "close") {
        if (list)
            return {11250};
        if (work)
            return op.write ? std::set<unsigned>{11080} : std::set<unsigned>{11190};
        return op.write ? std::set<unsigned>{11200} : std::set<unsigned>{11090};
    }
    if (op.kind == "remove") {
        if (list)
            return {11260};
        if (work)
            return phase.in_clean_up ? std::set<unsigned>{11270} : std::set<unsigned>{11210};
        return {11110};
    }
    return {};
}

// The statement in the one failure line of the output, or 0 when none.
unsigned printed_statement(const std::string& out, int failure) {
    std::string item = std::string(" ").append(std::to_string(failure)).append(" ");
    std::size_t at = out.find(item);
    if (at == std::string::npos)
        return 0;
    std::size_t end = out.find(" \r\n", at + item.size());
    if (end == std::string::npos)
        return 0;
    std::string rest = out.substr(at + item.size(), end - at - item.size());
    return static_cast<unsigned>(std::stoul(rest));
}

// The log of a run in which nothing fails.
std::vector<Op> clean_run(const Fixture& fx) {
    TestDrive d;
    fx.fill(d);
    dos::HostFiles host(d.root().string(), d.root().string());
    host.keep_notes_as("zebstrip.message");
    FailingFiles clean(host, [](const Op&) { return 0; });
    zebtest::run_in_process(d, kTail, &clean);
    EXPECT_EQ(d.get(kPath1), fx.want1);
    EXPECT_EQ(d.get(kPath2), fx.want2);
    return clean.log;
}

TEST(FaultInjection, EveryFileOperationFailingInTurn) {
    for (bool leftover : {false, true}) {
        Fixture fx;
        fx.leftover = leftover;
        const int total = static_cast<int>(clean_run(fx).size());
        ASSERT_GT(total, 30);

        for (int failure : {61, 75, 57}) {
            for (int n = 1; n <= total; ++n) {
                SCOPED_TRACE(std::string(leftover ? "with" : "without") +
                             " a dead run's work file, failure " + std::to_string(failure) +
                             " at operation " + std::to_string(n));
                TestDrive d;
                fx.fill(d);
                auto before = d.snapshot();
                dos::HostFiles host(d.root().string(), d.root().string());
                host.keep_notes_as("zebstrip.message");
                FailingFiles files(host, [&](const Op& op) { return op.index == n ? failure : 0; });
                auto r = zebtest::run_in_process(d, kTail, &files);
                EXPECT_EQ(r.status, 0);

                ASSERT_GE(static_cast<int>(files.log.size()), n);
                const Op& failed = files.log[static_cast<std::size_t>(n - 1)];
                Phase phase = phase_of(files.log, n);
                std::set<unsigned> expected = statements_for(failed, phase);
                ASSERT_FALSE(expected.empty()) << failed.kind << " " << failed.name;
                // A kept-text name that fails is followed by the next one.
                bool recovered = failed.kind == "rename";
                bool quiet = expected.count(10340) || expected.count(11260) ||
                             expected.count(11270) || recovered;
                unsigned printed = printed_statement(r.out, failure);
                if (quiet)
                    EXPECT_EQ(printed, 0U) << r.out;
                else
                    EXPECT_TRUE(expected.count(printed))
                        << failed.kind << " " << failed.name << "\n"
                        << r.out;

                // The report names the file whose operation failed.
                ASSERT_FALSE(r.outcome.failures.empty());
                const zeb::FailureRecord& told = r.outcome.failures.front();
                if (!recovered) {
                    EXPECT_TRUE(expected.count(told.statement)) << told.statement;
                    if (told.role != zeb::FileRole::OpenFiles) {
                        EXPECT_EQ(told.file, failed.name)
                            << failed.kind << " at " << told.statement;
                    }
                }

                // Every message text survives: rewritten or unchanged, never lost.
                std::string m1 = d.get(kPath1), m2 = d.get(kPath2);
                EXPECT_TRUE(m1 == fx.want1 || m1 == fx.msg1) << m1;
                EXPECT_TRUE(m2 == fx.want2 || m2 == fx.msg2) << m2;

                // Nothing outside the mail tree changed, but for a dead run's
                // text kept under a name of its own; the list file is gone
                // unless deleting it was the step that failed; no work file of
                // this run is left.
                auto after = d.snapshot();
                if (leftover) {
                    EXPECT_TRUE(kept_somewhere(after, kLeftover));
                    std::erase_if(after, [](const auto& file) {
                        return is_keep_name(file.first) && file.second == kLeftover;
                    });
                    before.erase("zeb/zebstrip.$$$");
                }
                for (const auto& [path, bytes] : before) {
                    if (path.rfind("zeb/mail/", 0) == 0 || path == "LIST.TXT")
                        continue;
                    EXPECT_EQ(after[path], bytes) << path;
                }
                for (const auto& [path, bytes] : after)
                    EXPECT_TRUE(before.count(path)) << "new file " << path;
                EXPECT_EQ(d.exists("LIST.TXT"), expected.count(11260) == 1);

                // The run ended through the clean-up.
                bool wrote_out = false;
                for (int i = n - 1; i < static_cast<int>(files.log.size()); ++i)
                    wrote_out =
                        wrote_out || files.log[static_cast<std::size_t>(i)].kind == "write_out";
                EXPECT_TRUE(wrote_out || phase.in_clean_up);
            }
        }
    }
}

// Runs the program in a child process that is killed (SIGKILL, which nothing
// can hold back) when it is about to do the first file operation that
// at() picks; returns how the child ended.
int killed_at(TestDrive& d, const std::function<bool(const Op&)>& at) {
    pid_t pid = support::Fork([&] {
        dos::HostFiles host(d.root().string(), d.root().string());
        host.keep_notes_as("zebstrip.message");
        FailingFiles files(host, [&](const Op& op) {
            if (at(op))
                kill(getpid(), SIGKILL);
            return 0;
        });
        zebtest::run_in_process(d, kTail, &files);
        return 0;
    });
    return support::Wait(pid).raw;
}

// A run killed before any of its file operations, then one more run: every
// message's text is on the drive afterwards, at its path (rewritten or
// unchanged) or whole under a name that no run deletes or empties, and so is
// the text a dead run left in the work file.
TEST(FaultInjection, KilledAtEveryFileOperationThenRunOnceMore) {
    for (bool leftover : {false, true}) {
        Fixture fx;
        fx.leftover = leftover;
        const int total = static_cast<int>(clean_run(fx).size());
        for (int n = 1; n <= total; ++n) {
            SCOPED_TRACE(std::string(leftover ? "with" : "without") +
                         " a dead run's work file, killed at operation " + std::to_string(n));
            TestDrive d;
            fx.fill(d);
            int status = killed_at(d, [n](const Op& op) { return op.index == n; });
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

            auto r = zebtest::run_in_process(d, kTail);
            EXPECT_EQ(r.status, 0);
            auto after = d.snapshot();
            for (const auto& [path, want, original] :
                 {std::tuple{kPath1, fx.want1, fx.msg1}, std::tuple{kPath2, fx.want2, fx.msg2}}) {
                std::string now = d.get(path);
                EXPECT_TRUE(now == want || now == original || kept_somewhere(after, want))
                    << path << ":\n"
                    << now;
            }
            if (leftover) {
                EXPECT_TRUE(kept_somewhere(after, kLeftover));
            }
            EXPECT_EQ(after["zeb/CONFIG.SYS"], "files=20\r\n");
            EXPECT_EQ(after["OTHER.TXT"], "unrelated\r\n");
            EXPECT_FALSE(d.exists("LIST.TXT")) << "the second run ends through the clean-up";
        }
    }
}

// Whether the drive's file system keeps user extended attributes, where the
// work file notes the message it is the new text of.
bool drive_keeps_notes(const TestDrive& d) {
    const std::string probe = (d.root() / "probe").string();
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    bool kept = fd >= 0 && fsetxattr(fd, "user.probe", "x", 1, 0) == 0;
    if (fd >= 0)
        close(fd);
    unlink(probe.c_str());
    return kept;
}

// A run killed while it writes a message back leaves the message missing or
// cut and its text only in the work file; the next run keeps that text under
// a name of its own before it uses the work file, and says where and, from
// the note on the work file, which message it is the new text of. A work
// file with no such note (left where the file system keeps none) is kept
// and said as before, naming no message.
TEST(FaultInjection, RunKilledInItsWriteBackThenTheNextRunKeepsTheText) {
    const std::string message = "\\zeb\\mail\\mail1\\M_000001.MES";
    const std::string kept_line = "zebstrip: the work file left by an earlier run held text; "
                                  "it is kept in \\zeb\\ZEBSTRIP.SAV\n";
    const std::string named_lines =
        "zebstrip: the work file left by an earlier run held the new text of "
        "\\zeb\\mail\\mail1\\M_000001.MES; it is kept in \\zeb\\ZEBSTRIP.SAV\n"
        "zebstrip: \\zeb\\mail\\mail1\\M_000001.MES may be cut or missing: compare it with "
        "\\zeb\\ZEBSTRIP.SAV and copy \\zeb\\ZEBSTRIP.SAV back to it if it is\n";
    const std::string named_screen =
        "...it is the new text of \\zeb\\mail\\mail1\\M_000001.MES: check that message";
    struct Case {
        const char* what;
        bool killed; // else the drive holds a work file with no note
    };
    for (const Case& c : {Case{"killed in the write-back", true}, Case{"no note", false}}) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        TestDrive d;
        fx.fill(d);
        bool noted = false;
        if (c.killed) {
            noted = drive_keeps_notes(d);
            int status = killed_at(d, [&](const Op& op) {
                return op.kind == "write" && op.name == message; // after the deletion
            });
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            d.put("zeb/zebstrip.$$$", fx.want1);
        }
        ASSERT_EQ(d.get("zeb/zebstrip.$$$"), fx.want1);

        auto r = zebtest::run_binary(d, {"/C:N0CALL", "/F:\\LIST.TXT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(d.get("zeb/ZEBSTRIP.SAV"), fx.want1);
        EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
        EXPECT_NE(r.out.find("...text of an earlier run kept in \\zeb\\ZEBSTRIP.SAV"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find(named_screen) != std::string::npos, noted) << r.out;
        EXPECT_EQ(r.err.find(named_lines) != std::string::npos, noted) << r.err;
        EXPECT_EQ(r.err.find(kept_line) != std::string::npos, !noted) << r.err;
    }
}

// Fails the writing of the second message at the given kind of step and every
// later attempt to create that message file, so that its text cannot go back.
struct Unwritable {
    Fixture fx;
    TestDrive d;
    std::string message = "\\zeb\\mail\\mail1\\M_000001.MES";
    bool fail_rename = false;
    zebtest::RunResult run() {
        fx.fill(d);
        dos::HostFiles host(d.root().string(), d.root().string());
        host.keep_notes_as("zebstrip.message");
        bool deleted = false;
        FailingFiles files(host, [&](const Op& op) {
            if (op.kind == "remove" && op.name == message)
                deleted = true;
            if (deleted && op.kind == "write" && op.name == message)
                return 61;
            if (deleted && op.kind == "close" && op.name == message && op.write)
                return 61;
            if (fail_rename && op.kind == "rename")
                return 75;
            return 0;
        });
        return zebtest::run_in_process(d, kTail, &files);
    }
};

TEST(FaultInjection, TextThatCannotGoBackIsKeptBesideTheMessage) {
    Unwritable u;
    auto r = u.run();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(u.d.get("zeb/mail/mail1/M_000001.SAV"), u.fx.want1);
    EXPECT_EQ(u.d.get(kPath2), u.fx.msg2) << "the run stopped at the failure";
    EXPECT_FALSE(u.d.exists("zeb/zebstrip.$$$"));
    EXPECT_NE(r.out.find("...text of \\zeb\\mail\\mail1\\M_000001.MES kept in "
                         "\\zeb\\mail\\mail1\\M_000001.SAV\r\n"),
              std::string::npos)
        << r.out;
    auto report = zeb::host::report_lines(r.outcome, false);
    EXPECT_EQ(report.back(), "zebstrip: the new text of \\zeb\\mail\\mail1\\M_000001.MES could not "
                             "be written back; it is kept in \\zeb\\mail\\mail1\\M_000001.SAV");
}

TEST(FaultInjection, EarlierKeptTextIsNeverReplaced) {
    Unwritable u;
    u.d.put("zeb/mail/mail1/M_000001.SAV", "kept by an earlier run");
    auto r = u.run();
    EXPECT_EQ(u.d.get("zeb/mail/mail1/M_000001.SAV"), "kept by an earlier run");
    EXPECT_EQ(u.d.get("zeb/mail/mail1/M_000001.S01"), u.fx.want1);
    EXPECT_NE(r.out.find("kept in \\zeb\\mail\\mail1\\M_000001.S01"), std::string::npos) << r.out;
}

// A link at a kept-text name is a name taken, whether or not it points to a
// file: the text never goes behind it.
TEST(FaultInjection, KeptTextNeverGoesBehindALink) {
    for (const char* target : {"OTHER.TXT", "ABSENT.TXT"}) {
        SCOPED_TRACE(target);
        Unwritable u;
        std::filesystem::create_directories(u.d.root() / "zeb/mail/mail1");
        std::filesystem::create_symlink(u.d.root() / target,
                                        u.d.root() / "zeb/mail/mail1/M_000001.SAV");
        auto r = u.run();
        EXPECT_EQ(u.d.get("zeb/mail/mail1/M_000001.S01"), u.fx.want1);
        EXPECT_EQ(u.d.get("OTHER.TXT"), "unrelated\r\n");
        EXPECT_FALSE(u.d.exists("ABSENT.TXT"));
    }
}

TEST(FaultInjection, WhenNoNameCanBeGivenTheWorkFileIsLeftAndNamed) {
    Unwritable u;
    u.fail_rename = true;
    auto r = u.run();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(u.d.get("zeb/zebstrip.$$$"), u.fx.want1);
    EXPECT_NE(r.out.find("kept in \\zeb\\zebstrip.$$$\r\n"), std::string::npos) << r.out;
}

mode_t mode_of(const TestDrive& d, const std::string& rel) {
    struct stat st {};
    return stat((d.root() / rel).c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// The text of a 0600 message never lands in a file others may read: the
// work file while the message is written back, the text kept beside the
// message when it cannot go back, and a dead run's work file kept by the
// next run are all 0600, whatever umask leaves; the message gets its own
// bits back.
TEST(FaultInjection, WorkFileAndKeptTextsAreTheOwnersAlone) {
    const mode_t mask = umask(0);
    const std::string message = "\\zeb\\mail\\mail1\\M_000001.MES";
    {
        SCOPED_TRACE("the work file in the write-back");
        Fixture fx;
        TestDrive d;
        fx.fill(d);
        chmod((d.root() / kPath1).c_str(), 0600);
        dos::HostFiles host(d.root().string(), d.root().string());
        host.keep_notes_as("zebstrip.message");
        mode_t in_window = 0;
        FailingFiles files(host, [&](const Op& op) {
            if (in_window == 0 && op.kind == "write" && op.name == message)
                in_window = mode_of(d, "zeb/zebstrip.$$$");
            return 0;
        });
        auto r = zebtest::run_in_process(d, kTail, &files);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(in_window, 0600U);
        EXPECT_EQ(d.get(kPath1), fx.want1);
        EXPECT_EQ(mode_of(d, kPath1), 0600U);
        EXPECT_EQ(mode_of(d, kPath2), 0666U) << "written with umask 0, given back as it was";
    }
    {
        SCOPED_TRACE("a text kept beside the message");
        Unwritable u;
        u.run();
        EXPECT_EQ(u.d.get("zeb/mail/mail1/M_000001.SAV"), u.fx.want1);
        EXPECT_EQ(mode_of(u.d, "zeb/mail/mail1/M_000001.SAV"), 0600U);
    }
    {
        SCOPED_TRACE("a dead run's work file kept by the next run");
        Fixture fx;
        TestDrive d;
        fx.fill(d);
        chmod((d.root() / kPath1).c_str(), 0600);
        int status =
            killed_at(d, [&](const Op& op) { return op.kind == "write" && op.name == message; });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        zebtest::run_in_process(d, kTail);
        EXPECT_EQ(d.get("zeb/ZEBSTRIP.SAV"), fx.want1);
        EXPECT_EQ(mode_of(d, "zeb/ZEBSTRIP.SAV"), 0600U);
    }
    umask(mask);
}

// An empty work file of ours with wider bits, as an older version could
// leave it, is used as the work file but never holds a message's text with
// those bits, nor hands them on to the work files made after it.
TEST(FaultInjection, AnEmptyWorkFileLeftWithWiderBitsIsMadeTheOwnersAlone) {
    for (mode_t left : {0644, 0666, 0640}) {
        SCOPED_TRACE(left);
        const mode_t mask = umask(0);
        Fixture fx;
        TestDrive d;
        fx.fill(d);
        d.put("zeb/zebstrip.$$$", "");
        chmod((d.root() / "zeb/zebstrip.$$$").c_str(), left);
        chmod((d.root() / kPath1).c_str(), 0600);
        chmod((d.root() / kPath2).c_str(), 0644);
        dos::HostFiles host(d.root().string(), d.root().string());
        host.keep_notes_as("zebstrip.message");
        std::vector<mode_t> in_window; // the work file's bits as each message is written back
        FailingFiles files(host, [&](const Op& op) {
            if (op.kind == "open_write" && op.name != kWork && op.name != kList)
                in_window.push_back(mode_of(d, "zeb/zebstrip.$$$"));
            return 0;
        });
        auto r = zebtest::run_in_process(d, kTail, &files);
        umask(mask);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(in_window, (std::vector<mode_t>{0600, 0600}));
        EXPECT_EQ(d.get(kPath1), fx.want1);
        EXPECT_EQ(d.get(kPath2), fx.want2);
        EXPECT_EQ(mode_of(d, kPath1), 0600U);
        EXPECT_EQ(mode_of(d, kPath2), 0644U) << "a message gets its own bits back";
    }
}

TEST(FaultInjection, BreakDuringCopyBackWaitsThenEndsThroughCleanUp) {
    dos::install_break_handling();
    Fixture fx;
    TestDrive d;
    fx.fill(d);
    dos::HostFiles host(d.root().string(), d.root().string());
    host.keep_notes_as("zebstrip.message");
    bool raised = false;
    FailingFiles files(host, [&](const Op& op) {
        if (!raised && op.kind == "write" && op.name == "\\zeb\\mail\\mail1\\M_000001.MES") {
            raised = true;
            std::raise(SIGTERM); // held: the copy-back goes on
        }
        return 0;
    });
    auto r = zebtest::run_in_process(d, kTail, &files);
    EXPECT_TRUE(raised);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(d.get(kPath1), fx.want1);
    EXPECT_EQ(d.get(kPath2), fx.msg2) << "the run ended after the first message";
    EXPECT_FALSE(d.exists("LIST.TXT"));
    EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
    EXPECT_FALSE(dos::release_breaks()) << "the break was taken";
}

} // namespace
