// Writes gathered by the host file layer fail where 512-byte writes would:
// the built program is run under real kernel failures (a file-size limit, or
// a failure injected by strace into one write) once as it is and once with
// every read and write a system call of its own (ZEBSTRIP_UNBUFFERED=1), and
// the screens, standard error and the trees left behind must be the same. Over the
// file-size limit a write fails: the program takes no SIGXFSZ. The write-out
// at the end is one syncfs, whose failure shows at the clean-up.

#include "both_ways.h"
#include "support/files.h"
#include "support/process.h"
#include "test_drive.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using zebtest::crlf;
using zebtest::describe;
using zebtest::expect_same;
using zebtest::failures_shown;
using zebtest::Outcome;
using zebtest::TestDrive;

std::vector<std::string> message(int lines, const std::string& first) {
    std::vector<std::string> all{first, "R:921203/1200z @:N0CALL #:1",
                                 "R:921203/1100z @:W6XYZ #:77"};
    for (int i = 0; i < lines; ++i)
        all.push_back("Line " + std::to_string(i) + " of a bulletin that runs over many buffers.");
    all.push_back("R:921203/1000z @:LATE #:5");
    all.push_back("73");
    return all;
}

// A message whose data end at a Ctrl-Z, so that it is never read to its
// physical end and its chunks go out only when the work file is closed; its
// rewritten text is a whole number of buffers, so that the last one is
// written by the close itself.
std::string ends_at_ctrl_z(int lines) {
    std::vector<std::string> all = message(lines, "SB ALL @ WW");
    std::size_t kept = crlf(all).size() - std::string("R:921203/1200z @:N0CALL #:1\r\n").size() -
                       std::string("R:921203/1000z @:LATE #:5\r\n").size();
    all.back() += std::string((512 - kept % 512) % 512, '3');
    return crlf(all) + "\x1a" + "not data\r\n";
}

// A buffer goes out at the write of the held routing line (10980): the first
// line leaves 450 bytes in the buffer, or 450 in the second one when it is
// 512 bytes longer, and the held line, written when the first other line
// comes, is longer than the room left.
std::string held_line_fills_buffer(int lines, bool second_buffer) {
    std::vector<std::string> all = message(lines, std::string(second_buffer ? 960 : 448, 'F'));
    all[2] += " $:BID4711 @:W6XYZ.#NCA.CA.USA.NOAM Z:94000, longer than the room left";
    return crlf(all);
}

// Messages 1, 2, ... in mail1, mail2, ..., all named in the list file.
struct Drive {
    std::vector<std::string> messages;
    void fill(TestDrive& d) const {
        std::vector<std::string> list;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            std::string n = std::to_string(i + 1);
            d.put("zeb/mail/mail" + n + "/M_00000" + n + ".MES", messages[i]);
            list.push_back("R:921203/1200z @:N0CALL #:" + n);
        }
        d.put("LIST.TXT", crlf(list));
    }
};

// Its first line fills buffers; read to its physical end.
const std::string kLongFirstLine = crlf(message(90, std::string(1100, 'F')));

// Its text fits in one buffer: the work file and the message written anew
// are each written only by their close.
const std::string kOneBuffer = crlf(message(2, "SB ALL @ WW"));

struct HowToRun {
    bool unbuffered = false;
    rlim_t file_size_limit = RLIM_INFINITY;
    std::vector<std::string> strace; // strace arguments before the program, or none
};

// Runs the built zebstrip on a fresh drive and returns what it showed and left.
Outcome run(const Drive& drive, const HowToRun& how) {
    TestDrive d;
    drive.fill(d);
    support::Command command = zebtest::zebstrip_command(d, {"/C:N0CALL", "/F:\\LIST.TXT"});
    if (how.unbuffered)
        command.environment.emplace_back("ZEBSTRIP_UNBUFFERED", "1");
    else
        command.unset = {"ZEBSTRIP_UNBUFFERED"};
    if (how.file_size_limit != RLIM_INFINITY)
        command.soft_limits = {{RLIMIT_FSIZE, how.file_size_limit}};
    if (!how.strace.empty()) {
        command.args.insert(command.args.begin(), command.program);
        command.args.insert(command.args.begin(), how.strace.begin(), how.strace.end());
        command.program = "strace";
        // The leak checker of a sanitized build cannot work under ptrace.
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string options = asan != nullptr ? asan : "";
        command.environment.emplace_back("ASAN_OPTIONS",
                                         options + (options.empty() ? "" : ":") + "detect_leaks=0");
    }
    command.in = support::Handle::Null;
    support::Finished f = support::Run(command);
    Outcome o;
    o.status = f.status;
    o.screen = f.out;
    o.report = f.err;
    o.tree = d.snapshot();
    return o;
}

TEST(GatheredWrites, FileSizeLimitAtEveryBufferFailsAtTheSameStatements) {
    std::set<std::string> seen;
    for (const Drive& drive : {Drive{{kLongFirstLine}}, Drive{{ends_at_ctrl_z(70)}},
                               Drive{{held_line_fills_buffer(20, true)}}}) {
        for (rlim_t limit = 512; limit <= drive.messages[0].size() + 1024; limit += 512) {
            SCOPED_TRACE("file size limit " + std::to_string(limit));
            Outcome unbuffered = run(drive, HowToRun{true, limit, {}});
            Outcome gathered = run(drive, HowToRun{false, limit, {}});
            expect_same(gathered, unbuffered);
            std::vector<std::string> shown = failures_shown(unbuffered.screen);
            seen.insert(shown.empty() ? "none"
                                      : shown[0] + (shown.size() > 1 ? " then " + shown[1] : ""));
        }
    }
    // The limits reach the first line, the held routing line, lines in the
    // middle, the close of the work file; the buffer held at the failure is
    // written once more by the clean-up and fails again there, unless the
    // close itself wrote it.
    for (const char* f : {"57 10956 then 57 11250", "57 10980 then 57 11250",
                          "57 11020 then 57 11250", "57 11080", "none"})
        EXPECT_TRUE(seen.count(f)) << f;
}

// Whether strace can trace a child here (ptrace may not be permitted).
bool strace_works() {
    support::Command command;
    command.program = "strace";
    command.args = {"-f", "-qq", "-e", "trace=none", "-o", "/dev/null", "true"};
    try {
        return support::Run(command).status == 0;
    } catch (const std::runtime_error&) {
        return false; // not installed
    }
}

// For every write system call of a run in order: which file it wrote (its
// path below the drive, and how many times that file was opened for writing
// before) and the 512-byte chunk it began at; "" for the screen's writes.
std::vector<std::string> write_places(const Drive& drive, bool unbuffered) {
    std::string log = "/tmp/zebstrip-writes-" + std::to_string(getpid()) + ".log";
    run(drive,
        HowToRun{unbuffered, RLIM_INFINITY, {"-qq", "-y", "-e", "trace=openat,write", "-o", log}});
    static const std::regex opened(
        R"(^openat\(.*O_WRONLY.*\) = \d+<.*/zebstrip-test-[^/]+/(.*)>$)");
    static const std::regex wrote(R"(^write\((\d+)<(.*)>, .*\) = (-?\d+))");
    std::map<std::string, int> opens;                // path -> times opened for writing
    std::map<int, std::pair<std::string, long>> fds; // fd -> (file, offset)
    std::vector<std::string> places;
    std::istringstream in(support::ReadFileOrEmpty(log));
    unlink(log.c_str());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, opened)) {
            std::string file = m[1].str() + "#" + std::to_string(opens[m[1].str()]++);
            int fd = std::stoi(line.substr(line.rfind(" = ") + 3));
            fds[fd] = {file, 0};
        } else if (std::regex_search(line, m, wrote)) {
            int fd = std::stoi(m[1].str());
            auto it = fds.find(fd);
            if (it == fds.end() || m[2].str().find("/zebstrip-test-") == std::string::npos) {
                places.push_back("");
                continue;
            }
            places.push_back(it->second.first + "@" + std::to_string(it->second.second / 512));
            it->second.second += std::stol(m[3].str());
        }
    }
    return places;
}

TEST(GatheredWrites, InjectedWriteFailuresShowAsWithOneWriteABuffer) {
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace a child here (not installed, or ptrace not permitted)";
    Drive drive{
        {kLongFirstLine, ends_at_ctrl_z(60), held_line_fills_buffer(10, false), kOneBuffer}};
    std::vector<std::string> gathered_places = write_places(drive, false);
    std::vector<std::string> unbuffered_places = write_places(drive, true);
    ASSERT_LT(gathered_places.size(), unbuffered_places.size());
    int compared = 0;
    std::set<std::string> seen;
    for (std::size_t n = 0; n < gathered_places.size(); ++n) {
        const std::string& place = gathered_places[n];
        if (place.empty())
            continue;
        std::size_t m = 0;
        while (m < unbuffered_places.size() && unbuffered_places[m] != place)
            ++m;
        ASSERT_LT(m, unbuffered_places.size()) << "no 512-byte write begins at " << place;
        for (const char* error : {"ENOSPC", "EIO"}) {
            SCOPED_TRACE(std::string(error) + " at " + place);
            auto inject = [&](std::size_t index) {
                return std::vector<std::string>{"-qq",
                                                "-o",
                                                "/dev/null",
                                                "-e",
                                                "trace=write",
                                                "-e",
                                                "inject=write:error=" + std::string(error) +
                                                    ":when=" + std::to_string(index + 1)};
            };
            Outcome gathered = run(drive, HowToRun{false, RLIM_INFINITY, inject(n)});
            Outcome unbuffered = run(drive, HowToRun{true, RLIM_INFINITY, inject(m)});
            expect_same(gathered, unbuffered);
            for (const std::string& f : failures_shown(unbuffered.screen))
                seen.insert(f);
            ++compared;
        }
    }
    EXPECT_GE(compared, 8);
    // Failures at the held routing line, in the middle of the work file, at
    // its close and in the copy back.
    for (const char* f : {"61 10980", "57 10980", "61 11080", "57 11080", "61 11170", "61 11200"})
        EXPECT_TRUE(seen.count(f)) << f;
}

// A close that fails, of a file written or only read from, fails where it
// would with one write a buffer: a file only read from is closed with what
// was gathered for the other file still waiting, which then goes out before
// the failure shows, as it would have gone out before the close.
TEST(GatheredWrites, InjectedCloseFailuresShowAsWithOneWriteABuffer) {
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace a child here (not installed, or ptrace not permitted)";
    Drive drive{{kLongFirstLine, kOneBuffer}};
    auto closes = [&](bool unbuffered) {
        std::string log = "/tmp/zebstrip-closes-" + std::to_string(getpid()) + ".log";
        run(drive, HowToRun{unbuffered, RLIM_INFINITY, {"-qq", "-e", "trace=close", "-o", log}});
        std::string calls = support::ReadFileOrEmpty(log);
        unlink(log.c_str());
        return std::count(calls.begin(), calls.end(), '\n');
    };
    const long count = closes(false);
    ASSERT_EQ(count, closes(true));
    std::set<std::string> seen;
    for (long n = 1; n <= count; ++n) {
        SCOPED_TRACE("close " + std::to_string(n));
        HowToRun how{false,
                     RLIM_INFINITY,
                     {"-qq", "-o", "/dev/null", "-e", "trace=close", "-e",
                      "inject=close:error=EIO:when=" + std::to_string(n)}};
        Outcome gathered = run(drive, how);
        how.unbuffered = true;
        Outcome unbuffered = run(drive, how);
        expect_same(gathered, unbuffered);
        for (const std::string& f : failures_shown(unbuffered.screen))
            seen.insert(f);
    }
    // The closes of the work file and the message, written and only read.
    for (const char* f : {"57 11080", "57 11090", "57 11190", "57 11200"})
        EXPECT_TRUE(seen.count(f)) << f;
}

} // namespace

namespace {

TEST(WriteOut, OneSyncfsOfTheDriveAndItsFailureShowsAtTheCleanUp) {
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace a child here (not installed, or ptrace not permitted)";
    Drive drive{{kLongFirstLine, ends_at_ctrl_z(20)}};
    std::string log = "/tmp/zebstrip-syncs-" + std::to_string(getpid()) + ".log";
    Outcome clean =
        run(drive, HowToRun{false,
                            RLIM_INFINITY,
                            {"-qq", "-e", "trace=sync,syncfs,fsync,fdatasync", "-o", log}});
    std::string calls = support::ReadFileOrEmpty(log);
    unlink(log.c_str());
    EXPECT_EQ(calls.rfind("syncfs(", 0), 0u) << calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 1) << calls;
    EXPECT_TRUE(failures_shown(clean.screen).empty()) << clean.screen;

    Outcome failed = run(drive, HowToRun{false,
                                         RLIM_INFINITY,
                                         {"-qq", "-o", "/dev/null", "-e", "trace=syncfs", "-e",
                                          "inject=syncfs:error=EIO:when=1"}});
    EXPECT_EQ(failures_shown(failed.screen), std::vector<std::string>{"57 11250"}) << failed.screen;
    EXPECT_TRUE(failed.tree == clean.tree) << describe(failed) << "\n" << describe(clean);
}

} // namespace
