// Reads through the host file layer's read-ahead fail where 512-byte reads
// would: the built program is run on a drive seen through a FUSE file system
// on which one 512-byte block of one file cannot be read, once as it is and
// once with every read and write a system call of its own
// (ZEBSTRIP_UNBUFFERED=1), for a bad block at every 512-byte offset of the
// list file, of each message and of the work file. Status, screen, standard
// error and the tree left behind must be the same both ways.

#include "both_ways.h"
#include "support/bad_place_mount.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "test_drive.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using zebtest::crlf;
using zebtest::describe;
using zebtest::expect_same;
using zebtest::failures_shown;
using zebtest::Outcome;
using zebtest::TestDrive;

#ifdef BAD_PLACE_FS
const char* const kBadPlaceFs = BAD_PLACE_FS;
#else
const char* const kBadPlaceFs = nullptr;
#endif

const std::string kList = "LIST.TXT";
const std::string kWorkFile = "zeb/zebstrip.$$$";

std::string message_file(int n) {
    return "zeb/mail/mail" + std::to_string(n) + "/M_00000" + std::to_string(n) + ".MES";
}

// Message n with its body lines; stripped, as the work file holds it.
std::string bulletin(int n, int lines, bool stripped) {
    std::string number = std::to_string(n);
    std::vector<std::string> all{"SB ALL @ WW < K2QRS $BUL" + number};
    if (!stripped)
        all.push_back("R:921203/1200z @:N0CALL #:" + number);
    all.push_back("R:921203/1100z @:W6XYZ #:77");
    for (int i = 0; i < lines; ++i)
        all.push_back("Bulletin " + number + ", line " + std::to_string(i) +
                      ": text that stays in the message as it is.");
    if (!stripped)
        all.push_back("R:921203/1000z @:LATE #:5");
    all.push_back("73 de K2QRS");
    return crlf(all);
}

constexpr int kBodyLines[] = {18, 32, 44}; // messages of about 1.2, 2.1 and 2.9 KB

// Three messages named in a list file of three blocks, a selected line in
// each, so that a bad place in the list strikes between messages.
std::string list_file() {
    std::vector<std::string> lines;
    for (int n = 1; n <= 3; ++n) {
        lines.push_back("R:921203/1200z @:N0CALL #:" + std::to_string(n));
        for (int i = 0; i < 9; ++i)
            lines.push_back(i % 2 == 0 ? "R:921203/1200z @:K9OTHER #:" + std::to_string(90 + i)
                                       : "A line that is no routing line, and is skipped.");
    }
    return crlf(lines);
}

void fill(TestDrive& d) {
    for (int n = 1; n <= 3; ++n)
        d.put(message_file(n), bulletin(n, kBodyLines[n - 1], false));
    d.put(kList, list_file());
}

// The host file names that can hold the bad place, with how far their data reach.
struct FileWithData {
    std::string name;
    std::size_t size;
};

std::vector<FileWithData> files_read() {
    std::vector<FileWithData> files{{kList, list_file().size()}};
    std::size_t largest_work_file = 0;
    for (int n = 1; n <= 3; ++n) {
        files.push_back({message_file(n), bulletin(n, kBodyLines[n - 1], false).size()});
        largest_work_file =
            std::max(largest_work_file, bulletin(n, kBodyLines[n - 1], true).size());
    }
    files.push_back({kWorkFile, largest_work_file});
    return files;
}

// Why the FUSE file system cannot be had here, or "" when it can.
std::string unavailable() {
    if (kBadPlaceFs == nullptr)
        return "built without libfuse3 (install libfuse3-dev and configure again)";
    try {
        support::TempDir empty{"bad-place-probe"};
        support::BadPlaceMount probe(kBadPlaceFs, empty.path(), {"none", 0, false});
        return "";
    } catch (const support::MountUnavailable& e) {
        return e.what();
    }
}

struct Run {
    Outcome outcome;
    int failed_reads = 0; // reads that met the bad place
};

// Runs the built zebstrip on a fresh drive with the bad place.
Run run(const support::BadPlace& bad, bool unbuffered) {
    TestDrive d;
    fill(d);
    Run r;
    {
        support::BadPlaceMount mount(kBadPlaceFs, d.root(), bad);
        support::Command command = zebtest::zebstrip_command(d, {"/C:N0CALL", "/F:\\LIST.TXT"});
        command.working_directory = mount.path();
        command.environment = {{"ZEBSTRIP_DRIVE", mount.path().string()}};
        if (unbuffered)
            command.environment.emplace_back("ZEBSTRIP_UNBUFFERED", "1");
        else
            command.unset = {"ZEBSTRIP_UNBUFFERED"};
        command.in = support::Handle::Null;
        support::Finished f = support::Run(command);
        r.outcome.status = f.status;
        r.outcome.screen = f.out;
        r.outcome.report = f.err;
        r.failed_reads = mount.failed_reads();
    }
    // Read from the drive itself, not through the bad place.
    r.outcome.tree = d.snapshot();
    return r;
}

// Whatever failed, each message's text is left in some file: as it was, or
// stripped (in the message file, or kept under another name when it could
// not be copied back).
void expect_no_text_lost(const Outcome& o) {
    for (int n = 1; n <= 3; ++n) {
        std::string before = bulletin(n, kBodyLines[n - 1], false);
        std::string after = bulletin(n, kBodyLines[n - 1], true);
        bool kept = std::any_of(o.tree.begin(), o.tree.end(), [&](const auto& file) {
            return file.second == before || file.second == after;
        });
        EXPECT_TRUE(kept) << "message " << n << " lost: " << describe(o);
    }
}

// For a bad place at every 512-byte offset of every file, and one block past
// the end of each: both ways must give the same and meet the bad place as
// often (the clean-up reads a work file that failed once more, to copy the
// text back); the strict reader must have met it exactly when it lies inside
// the file's data, and shown a failure then. Returns the failures the strict
// runs showed, by file.
std::map<std::string, std::set<std::string>> compare_at_every_block(bool once) {
    std::map<std::string, std::set<std::string>> seen;
    for (const FileWithData& file : files_read()) {
        for (off_t offset = 0; offset < static_cast<off_t>(file.size) + 512; offset += 512) {
            SCOPED_TRACE(file.name + " bad at " + std::to_string(offset));
            support::BadPlace bad{file.name, offset, once};
            Run strict = run(bad, true);
            Run gathered = run(bad, false);
            expect_same(gathered.outcome, strict.outcome);
            expect_no_text_lost(strict.outcome);
            bool inside = offset < static_cast<off_t>(file.size);
            EXPECT_EQ(strict.failed_reads > 0, inside);
            EXPECT_EQ(gathered.failed_reads, strict.failed_reads);
            std::vector<std::string> shown = failures_shown(strict.outcome.screen);
            EXPECT_EQ(shown.empty(), !inside) << describe(strict.outcome);
            seen[file.name].insert(shown.empty() ? "none" : shown[0]);
        }
    }
    return seen;
}

// Where each file's read failure shows: the list file's end test and line
// read, a message's end test and line read in the filter, the work file's
// in the copy back; 57 is a disk error.
void expect_failures_where_they_belong(const std::map<std::string, std::set<std::string>>& seen) {
    auto expect = [&](const std::string& file, std::set<std::string> wanted) {
        wanted.insert("none"); // the block past the end
        EXPECT_EQ(seen.at(file), wanted) << file;
    };
    expect(kList, {"57 10380", "57 10390"});
    for (int n = 1; n <= 3; ++n)
        expect(message_file(n), {"57 10940", "57 10950"});
    expect(kWorkFile, {"57 11150", "57 11160"});
}

TEST(BadPlace, PersistentBadBlockFailsAtTheSameStatementEitherWay) {
    std::string why = unavailable();
    if (!why.empty())
        GTEST_SKIP() << "no FUSE file system with a bad place: " << why;
    expect_failures_where_they_belong(compare_at_every_block(false));
}

// A block that reads on a second try: a read-ahead that tried a failed read
// again in smaller pieces would hide the failure.
TEST(BadPlace, BadBlockThatReadsOnASecondTryFailsAtTheSameStatementEitherWay) {
    std::string why = unavailable();
    if (!why.empty())
        GTEST_SKIP() << "no FUSE file system with a bad place: " << why;
    expect_failures_where_they_belong(compare_at_every_block(true));
}

// On a volume that refuses every change of permission bits, as a FAT or
// exFAT one does, a run goes through as anywhere else: the empty work file an
// earlier version left, with wider bits than a new one gets, and messages
// whose bits umask would narrow are written all the same, with the bits the
// volume gives them.
TEST(BadPlace, VolumeThatRefusesModeChangesIsWrittenAllTheSame) {
    std::string why = unavailable();
    if (!why.empty())
        GTEST_SKIP() << "no FUSE file system: " << why;
    TestDrive d;
    fill(d);
    d.put(kWorkFile, "");
    chmod((d.root() / kWorkFile).c_str(), 0644);
    chmod((d.root() / message_file(2)).c_str(), 0664);
    {
        support::BadPlaceMount mount(kBadPlaceFs, d.root(), {"none", 0, false, true});
        support::Command command = zebtest::zebstrip_command(d, {"/C:N0CALL", "/F:\\LIST.TXT"});
        command.working_directory = mount.path();
        command.environment = {{"ZEBSTRIP_DRIVE", mount.path().string()}};
        command.in = support::Handle::Null;
        support::Finished f = support::Run(command);
        EXPECT_EQ(f.status, 0) << f.out << f.err;
        std::vector<std::string> shown = failures_shown(f.out);
        EXPECT_TRUE(shown.empty()) << shown[0];
    }
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(d.get(message_file(n)), bulletin(n, kBodyLines[n - 1], true)) << n;
}

} // namespace
