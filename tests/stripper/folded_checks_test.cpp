// What the host file layer's opens learn serves the later steps on the same
// file, under a real kernel: the built program is run under strace, which
// records its calls or makes one deletion fail. A message, the work file and
// the list file the run opened are deleted on what their opens found, with
// no look at them by name; a file read to the length its open found ends
// without a read that confirms it, and each file written goes out in one
// write at its close; the work file's last try at the end,
// which the run did not open, is looked at by name first. A deletion the
// kernel fails shows its failure at its statement and loses no text.

#include "both_ways.h"
#include "support/files.h"
#include "support/process.h"
#include "test_drive.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zebtest::crlf;
using zebtest::describe;
using zebtest::failures_shown;
using zebtest::Outcome;
using zebtest::TestDrive;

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

std::string message_path(int n) {
    return "zeb/mail/mail" + std::to_string(n) + "/M_00000" + std::to_string(n) + ".MES";
}

// A message of about `size` bytes with a routing header to cut.
std::string message(int n, std::size_t size) {
    std::vector<std::string> all{"SB ALL @ WW", "R:921203/1200z @:N0CALL #:" + std::to_string(n),
                                 "R:921203/1100z @:W6XYZ #:77"};
    std::size_t length = 0;
    for (int i = 0; length < size; ++i) {
        all.push_back("Line " + std::to_string(i) + " of bulletin " + std::to_string(n) + ".");
        length += all.back().size() + 2;
    }
    return crlf(all);
}

// Messages of the given sizes, one a directory, all named in the list file.
void fill(TestDrive& d, const std::vector<std::size_t>& sizes) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        d.put(message_path(n), message(n, sizes[i]));
        list.push_back("R:921203/1200z @:N0CALL #:" + std::to_string(n));
    }
    d.put("LIST.TXT", crlf(list));
}

Outcome run_traced(TestDrive& d, const std::vector<std::string>& strace) {
    support::Command command = zebtest::zebstrip_command(d, {"/C:N0CALL", "/F:\\LIST.TXT"});
    command.unset = {"ZEBSTRIP_UNBUFFERED"};
    command.args.insert(command.args.begin(), command.program);
    command.args.insert(command.args.begin(), strace.begin(), strace.end());
    command.program = "strace";
    // The leak checker of a sanitized build cannot work under ptrace.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan != nullptr ? asan : "";
    command.environment.emplace_back("ASAN_OPTIONS",
                                     options + (options.empty() ? "" : ":") + "detect_leaks=0");
    command.in = support::Handle::Null;
    support::Finished f = support::Run(command);
    Outcome o;
    o.status = f.status;
    o.screen = f.out;
    o.report = f.err;
    o.tree = d.snapshot();
    return o;
}

bool names_a_file_of_the_run(const std::string& text) {
    return text.ends_with(".MES") || text.ends_with("zebstrip.$$$") || text.ends_with("LIST.TXT");
}

TEST(FoldedChecks, FilesTheRunOpenedAreNeitherLookedAtAgainNorReadPastTheirLength) {
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace a child here (not installed, or ptrace not permitted)";
    // Below, at and above the 64 KiB the file layer reads ahead at a time.
    TestDrive d;
    fill(d, {300, 5000, 65536, 70000});
    d.put(message_path(3), message(3, 65536).substr(0, 65536));
    std::string log = "/tmp/zebstrip-folds-" + std::to_string(getpid()) + ".log";
    Outcome o = run_traced(d, {"-qq", "-y", "-e", "trace=%stat,%lstat,%fstat,read", "-o", log});
    std::istringstream in(support::ReadFileOrEmpty(log));
    unlink(log.c_str());
    ASSERT_EQ(o.status, 0) << describe(o);
    EXPECT_TRUE(failures_shown(o.screen).empty()) << o.screen;

    // A look by name: a status call whose name is not empty.
    static const std::regex by_name(R"re(^\w*stat\w*\([^,]*, "([^"]+)", .* = (-?\d+))re");
    static const std::regex read_call(R"(^read\(\d+<([^>]*)>, .*\) = (-?\d+))");
    std::vector<std::string> looked_at;
    int message_reads = 0;
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, by_name) && names_a_file_of_the_run(m[1].str())) {
            looked_at.push_back(m[1].str());
        } else if (std::regex_search(line, m, read_call) && names_a_file_of_the_run(m[1].str())) {
            EXPECT_NE(m[2].str(), "0") << "a read that only confirms the end: " << line;
            if (m[1].str().ends_with(".MES"))
                ++message_reads;
        }
    }
    // One read of each message below 64 KiB, two of the one above; the
    // work file is read back as often, the message made anew not at all.
    EXPECT_EQ(message_reads, 5);
    // Only the work file's last try at the end, which finds nothing.
    EXPECT_EQ(looked_at, std::vector<std::string>{"zebstrip.$$$"});
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(o.tree.count(message_path(n)), 1u) << n;
}

// What the program hands over to a file it writes goes out in one write at
// the close, where nothing between could fail first: the read at the length
// the message's open found and the close of a file only read from make no
// call of their own.
TEST(FoldedChecks, EachFileWrittenIsWrittenOnceAtItsClose) {
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace a child here (not installed, or ptrace not permitted)";
    TestDrive d;
    fill(d, {300, 5000, 40000});
    std::string log = "/tmp/zebstrip-writes-once-" + std::to_string(getpid()) + ".log";
    Outcome o = run_traced(d, {"-qq", "-y", "-e", "trace=openat,write,close", "-o", log});
    std::istringstream in(support::ReadFileOrEmpty(log));
    unlink(log.c_str());
    ASSERT_EQ(o.status, 0) << describe(o);
    EXPECT_TRUE(failures_shown(o.screen).empty()) << o.screen;

    static const std::regex opened(R"re(^openat\(.*"([^"]+)", O_WRONLY.* = \d+)re");
    static const std::regex call(R"(^(write|close)\(\d+<([^>]*)>)");
    // For every file of the run opened for writing, in order: what was
    // done with it until its close ("w" a write, "c" the close).
    std::vector<std::string> uses;
    std::vector<std::string> open_names;
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, opened) && names_a_file_of_the_run(m[1].str())) {
            uses.push_back(m[1].str() + ":");
            open_names.push_back(m[1].str());
        } else if (std::regex_search(line, m, call) && names_a_file_of_the_run(m[2].str())) {
            for (std::size_t i = uses.size(); i-- > 0;)
                if (m[2].str().ends_with(open_names[i]) && !uses[i].ends_with("c")) {
                    uses[i] += m[1].str() == "write" ? "w" : "c";
                    break;
                }
        }
    }
    // Per message: the work file, then the message made anew.
    std::vector<std::string> expected;
    for (int n = 1; n <= 3; ++n) {
        expected.push_back("zebstrip.$$$:wc");
        expected.push_back("M_00000" + std::to_string(n) + ".MES:wc");
    }
    EXPECT_EQ(uses, expected);
}

// A deletion the kernel fails, at the message (11110) or at the work file
// (11210): the failure shows at its statement, and the message holds its
// text, as it was or stripped.
TEST(FoldedChecks, DeletionsTheKernelFailsShowAtTheirStatement) {
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace a child here (not installed, or ptrace not permitted)";
    struct Row {
        const char* error;
        int deletion; // the first (the message's) or the second (the work file's)
        const char* shown;
    };
    const Row rows[] = {
        {"EACCES", 1, "75 11110"}, {"EACCES", 2, "75 11210"}, {"EPERM", 1, "75 11110"},
        {"EBUSY", 1, "70 11110"},  {"EROFS", 2, "70 11210"},  {"EIO", 1, "57 11110"},
        {"EIO", 2, "57 11210"},    {"ENOENT", 1, "53 11110"}, {"ENOENT", 2, "53 11210"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.error) + " at deletion " + std::to_string(row.deletion));
        TestDrive d;
        fill(d, {400});
        const std::string original = message(1, 400);
        Outcome o = run_traced(d, {"-qq", "-o", "/dev/null", "-e", "trace=unlinkat", "-e",
                                   "inject=unlinkat:error=" + std::string(row.error) +
                                       ":when=" + std::to_string(row.deletion)});
        EXPECT_EQ(failures_shown(o.screen), std::vector<std::string>{row.shown}) << o.screen;
        EXPECT_NE(o.report.find(std::string("failure ") + std::string(row.shown).substr(0, 2) +
                                " at " + std::string(row.shown).substr(3)),
                  std::string::npos)
            << o.report;
        auto kept = o.tree.find(message_path(1));
        ASSERT_NE(kept, o.tree.end()) << describe(o);
        if (row.deletion == 1)
            EXPECT_EQ(kept->second, original);
        else
            EXPECT_EQ(kept->second.find("N0CALL"), std::string::npos) << kept->second;
    }
}

} // namespace
