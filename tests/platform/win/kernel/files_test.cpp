// OpenFile, _lread, _lwrite and _lclose on files in a scratch directory that
// is also the working directory, so bare names resolve there.
#include "kernel/test_hooks.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include <windows.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test puts files on the host's disk, works on them through the Windows calls, and then
// checks bytes, sizes and permissions through the host's own file system, so both sides have to
// agree. The working directory and the injected faults belong to the whole process. The fixture
// therefore moves into a new directory before a test, and clears the faults and moves back after
// it. Handles are plain ints, with -1 for a failed call, and content is read back once the handle
// that wrote it is closed.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old directory has to be noted before the move; after it, TearDown would have nowhere
        // to return to.
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    // Runs even when an ASSERT ends the test early, so a fault set half-way cannot reach the next
    // test. The process leaves the scratch directory before temp_ is destroyed along with the
    // fixture.
    void TearDown() override {
        win16::test::ResetKernelFaults();
        fs::current_path(old_);
    }

    void Put(const std::string& name, const std::string& bytes) {
        support::WriteFile(dir_ / name, bytes);
    }
    std::string Get(const std::string& name) { return support::ReadFileOrEmpty(dir_ / name); }

    support::TempDir temp_{"win16-files"};
    // Members are initialized in the order they are declared, so temp_ must stay above dir_.
    fs::path dir_ = temp_.path();
    fs::path old_;
};

} // namespace

// The host lets root write a file of mode 0444, so a plain open would succeed there. The refusal
// has to come from the permission bits themselves.
TEST_F(Files, ReadOnlyFileRefusesWritingModesEvenForRoot) {
    Put("DIRMES.SYS", "abc");
    ASSERT_EQ(chmod((dir_ / "DIRMES.SYS").c_str(), 0444), 0);
    OFSTRUCT of;
    for (WORD mode : {WORD(OF_READWRITE), WORD(OF_WRITE), WORD(OF_CREATE | OF_WRITE)}) {
        EXPECT_EQ(OpenFile("DIRMES.SYS", &of, mode), -1) << "mode " << mode;
        EXPECT_EQ(of.nErrCode, 5); // access denied
    }
    // OF_CREATE would cut the file to zero, so the unchanged bytes show that the refusal comes
    // before any truncation.
    EXPECT_EQ(Get("DIRMES.SYS"), "abc");

    const int h = OpenFile("DIRMES.SYS", &of, OF_READ);
    ASSERT_GE(h, 0);
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    char buffer[8];
    EXPECT_EQ(_lread(h, buffer, sizeof buffer), 3);
    EXPECT_EQ(_lwrite(h, "x", 1), -1); // opened for reading only
    EXPECT_EQ(_lclose(h), 0);
}

TEST_F(Files, CreateCutsAnExistingFileToZero) {
    // The old content is far longer than the three new bytes, so anything left of it would show at
    // the end.
    Put("DIRMES.OK", std::string(500, 'r'));
    OFSTRUCT of;
    const int h = OpenFile("DIRMES.OK", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    // Checked before the first write: it is the open that empties the file.
    EXPECT_EQ(fs::file_size(dir_ / "DIRMES.OK"), 0u);
    EXPECT_EQ(_lwrite(h, "new", 3), 3);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(Get("DIRMES.OK"), "new");
}

TEST_F(Files, BareNamesMatchWithoutRegardToCaseAndKeepHostSpelling) {
    Put("dirmes.sys", "lower");
    OFSTRUCT of;
    int h = OpenFile("DIRMES.SYS", &of, OF_READWRITE);
    ASSERT_GE(h, 0);
    // The name asked for was in capitals, while the path handed back is the full one with the
    // spelling on disk.
    EXPECT_EQ(fs::path(reinterpret_cast<char*>(of.szPathName)), dir_ / "dirmes.sys");
    // Zeroed so that the five bytes read are followed by a NUL for the string comparison.
    char buffer[8] = {};
    EXPECT_EQ(_lread(h, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "lower");
    _lclose(h);

    // Creating over an existing name of another spelling rewrites that file.
    Put("Dirmes.Ok", "old");
    h = OpenFile("DIRMES.OK", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    _lwrite(h, "fresh", 5);
    _lclose(h);
    EXPECT_EQ(Get("Dirmes.Ok"), "fresh");
    // The two entries are dirmes.sys and Dirmes.Ok. A third would mean that DIRMES.OK had been
    // created beside the old file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    // A new name is created as spelled; a directory part is matched too.
    h = OpenFile("New.Txt", &of, OF_CREATE);
    ASSERT_GE(h, 0);
    _lclose(h);
    EXPECT_TRUE(fs::exists(dir_ / "New.Txt"));
    fs::create_directory(dir_ / "Sub");
    Put("Sub/inner.dat", "in");
    // The backslash separates directories as in DOS, and both parts differ in case from the names
    // on disk.
    h = OpenFile("SUB\\INNER.DAT", &of, OF_READ);
    ASSERT_GE(h, 0);
    _lclose(h);
}

TEST_F(Files, OpenFailuresGiveMinusOneAndTheDosError) {
    fs::create_directory(dir_ / "adir");
    struct Case {
        const char* name;
        WORD mode;
        // DOS error codes: 2 is file not found, 3 path not found, 5 access denied and 15 invalid
        // drive. ADIR giving 5 and not 2 shows that the directory was found under its other
        // spelling.
        WORD error;
    } cases[] = {
        {"MISSING.SYS", OF_READWRITE, 2},
        {"NODIR\\FILE.TXT", OF_CREATE | OF_WRITE, 3},
        {"ADIR", OF_READ, 5},
        {"D:FILE.TXT", OF_READ, 15},
    };
    for (const Case& c : cases) {
        OFSTRUCT of;
        EXPECT_EQ(OpenFile(c.name, &of, c.mode), -1) << c.name;
        EXPECT_EQ(of.nErrCode, c.error) << c.name;
    }
    // OF_READWRITE without OF_CREATE must not leave a new file behind.
    EXPECT_FALSE(fs::exists(dir_ / "MISSING.SYS"));
}

TEST_F(Files, ReadCountsAtTheEndOfTheFile) {
    // 244 bytes read in records of 194 give 194, then 50, then 0 for as long as reading goes on.
    // The end of the file is no error.
    Put("DIRMES.SYS", std::string(194, 'a') + std::string(50, 'b'));
    OFSTRUCT of;
    const int h = OpenFile("DIRMES.SYS", &of, OF_READWRITE);
    ASSERT_GE(h, 0);
    char record[194];
    EXPECT_EQ(_lread(h, record, 194), 194);
    EXPECT_EQ(record[193], 'a');
    EXPECT_EQ(_lread(h, record, 194), 50);
    EXPECT_EQ(record[0], 'b');
    EXPECT_EQ(_lread(h, record, 194), 0);
    EXPECT_EQ(_lread(h, record, 194), 0);
    EXPECT_EQ(_lclose(h), 0);
}

TEST_F(Files, UnknownHandlesAreRefused) {
    char buffer[4];
    // 0 and 1 are usually open descriptors of the host, standard input and output. Handing handles
    // straight to the host would read or close those.
    for (int bad : {-1, 0, 1, 9999}) {
        EXPECT_EQ(_lread(bad, buffer, 4), -1);
        EXPECT_EQ(_lwrite(bad, buffer, 4), -1);
        EXPECT_EQ(_lclose(bad), -1);
    }
    OFSTRUCT of;
    const int h = OpenFile("F.TXT", &of, OF_CREATE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(_lclose(h), -1); // already closed
}

TEST_F(Files, FaultsMakeWritesShortOrFailAndReadsFail) {
    OFSTRUCT of;
    int h = OpenFile("DIRMES.OK", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    // Room for 294 bytes: the first record takes 194, and the second finds only 100 left.
    win16::test::ShortLwriteAfter(194 + 100);
    const std::string record(194, 'r');
    EXPECT_EQ(_lwrite(h, record.data(), 194), 194);
    // The disk is full mid-record: what fitted is taken back.
    EXPECT_EQ(_lwrite(h, record.data(), 194), 0);
    EXPECT_EQ(fs::file_size(dir_ / "DIRMES.OK"), 194u);
    // Taking back the partial record does not end the fault: the next whole record is short again.
    EXPECT_EQ(_lwrite(h, record.data(), 194), 0);
    // The byte limit has to go first, or it would still cut the writes that are meant to test the
    // count of calls.
    win16::test::ResetKernelFaults();
    win16::test::FailLwriteAfter(1);
    EXPECT_EQ(_lwrite(h, "ab", 2), 2); // goes on where the whole record ended
    EXPECT_EQ(_lwrite(h, "cd", 2), -1);
    _lclose(h);
    EXPECT_EQ(Get("DIRMES.OK"), record + "ab");

    win16::test::FailLreadAfter(1);
    h = OpenFile("DIRMES.OK", &of, OF_READ);
    ASSERT_GE(h, 0);
    char buffer[194];
    EXPECT_EQ(_lread(h, buffer, 194), 194);
    // The file holds 196 bytes, so two are still unread. The -1 comes from the fault and cannot be
    // mistaken for the end of the file.
    EXPECT_EQ(_lread(h, buffer, 194), -1);
    _lclose(h);
}

TEST_F(Files, FaultsComeFromTheEnvironmentToo) {
    setenv("WIN16_SHORT_LWRITE_AFTER", "5", 1);
    setenv("WIN16_FAIL_LWRITE_AFTER", "2", 1);
    setenv("WIN16_FAIL_GLOBALALLOC_AFTER", "0", 1);
    win16::test::ReadKernelFaultsFromEnvironment();
    // The values have been taken over by now. Unsetting the variables at once keeps them from any
    // later reading of the environment.
    unsetenv("WIN16_SHORT_LWRITE_AFTER");
    unsetenv("WIN16_FAIL_LWRITE_AFTER");
    unsetenv("WIN16_FAIL_GLOBALALLOC_AFTER");
    OFSTRUCT of;
    const int h = OpenFile("OUT.DAT", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(_lwrite(h, "abcd", 4), 4);
    // One byte of the five is left, so the write is short and gives 0. It still counts as the
    // second of the two writes allowed, which is why the next one gives -1.
    EXPECT_EQ(_lwrite(h, "efgh", 4), 0);
    EXPECT_EQ(_lwrite(h, "ijkl", 4), -1);
    _lclose(h);
    EXPECT_EQ(Get("OUT.DAT"), "abcd");
    EXPECT_EQ(GlobalAlloc(GHND, 4), 0);
}

TEST_F(Files, OnlyRegularFilesAreOpenedAndNothingWaits) {
    // Opening a pipe for reading normally waits for a writer, so a plain open here would hang the
    // test instead of failing it.
    ASSERT_EQ(mkfifo((dir_ / "FIFO.SYS").c_str(), 0644), 0);
    fs::create_directory(dir_ / "DIR.SYS");
    // The type of the file at the end of the link decides, not that of the link: /dev/null would
    // otherwise take writes without complaint.
    fs::create_symlink("/dev/null", dir_ / "NULL.SYS");
    fs::create_symlink(dir_ / "FIFO.SYS", dir_ / "TOFIFO.SYS");
    for (const char* name : {"FIFO.SYS", "DIR.SYS", "NULL.SYS", "TOFIFO.SYS"}) {
        for (WORD mode :
             {WORD(OF_READ), WORD(OF_READWRITE), WORD(OF_WRITE), WORD(OF_CREATE | OF_WRITE)}) {
            OFSTRUCT of;
            EXPECT_EQ(OpenFile(name, &of, mode), -1) << name << " mode " << mode;
            EXPECT_EQ(of.nErrCode, 5) << name << " mode " << mode;
        }
    }
    // Neither refusal nor OF_CREATE may replace what stood under the name.
    EXPECT_EQ(fs::status(dir_ / "FIFO.SYS").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_empty(dir_ / "DIR.SYS"));
}

TEST_F(Files, CreateNeverFollowsASymbolicLink) {
    Put("TARGET.DAT", "keep");
    fs::create_symlink("TARGET.DAT", dir_ / "LINK.OK");
    // Following a dangling link on create would make the missing target, which the check on
    // NOWHERE.DAT would catch.
    fs::create_symlink("NOWHERE.DAT", dir_ / "DANGLING.OK");
    OFSTRUCT of;
    for (const char* name : {"LINK.OK", "DANGLING.OK"}) {
        EXPECT_EQ(OpenFile(name, &of, OF_CREATE | OF_WRITE), -1) << name;
        EXPECT_EQ(of.nErrCode, 5) << name;
    }
    EXPECT_EQ(Get("TARGET.DAT"), "keep");
    EXPECT_FALSE(fs::exists(dir_ / "NOWHERE.DAT"));

    // Reading through a link is allowed.
    const int h = OpenFile("LINK.OK", &of, OF_READ);
    ASSERT_GE(h, 0);
    char buffer[8];
    EXPECT_EQ(_lread(h, buffer, sizeof buffer), 4);
    _lclose(h);
}

TEST_F(Files, AFileOpenedBeforeIsNotWrittenThroughAnotherName) {
    Put("DIRMES.SYS", "records");
    OFSTRUCT of;
    // This open makes the file one that was opened before. The rule outlasts the close, as no
    // handle is open when the other names are tried.
    int h = OpenFile("DIRMES.SYS", &of, OF_READWRITE);
    ASSERT_GE(h, 0);
    _lclose(h);
    // A hard link has a path of its own and is no symbolic link, so only the identity of the file
    // on the host gives it away.
    fs::create_hard_link(dir_ / "DIRMES.SYS", dir_ / "DIRMES.OK");
    fs::create_symlink("DIRMES.SYS", dir_ / "ALIAS.SYS");
    struct Case {
        const char* name;
        WORD mode;
    } cases[] = {
        {"DIRMES.OK", OF_CREATE | OF_WRITE}, {"DIRMES.OK", OF_WRITE}, {"ALIAS.SYS", OF_READWRITE}};
    for (const Case& c : cases) {
        EXPECT_EQ(OpenFile(c.name, &of, c.mode), -1) << c.name << " mode " << c.mode;
        EXPECT_EQ(of.nErrCode, 5) << c.name << " mode " << c.mode;
    }
    // Intact content shows that OF_CREATE was refused before it could cut the shared file.
    EXPECT_EQ(Get("DIRMES.SYS"), "records");

    // Under the name it was opened by, the file may be written again.
    h = OpenFile("DIRMES.SYS", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(_lwrite(h, "new", 3), 3);
    _lclose(h);
    // Once the other name leads to a file of its own, that one is writable.
    fs::remove(dir_ / "DIRMES.OK");
    Put("DIRMES.OK", "other");
    h = OpenFile("DIRMES.OK", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    _lclose(h);
    EXPECT_EQ(Get("DIRMES.SYS"), "new");
}

TEST_F(Files, ANewFileTakesThePermissionsOfTheFilesOpenedBefore) {
    // With this mask an ordinary create could not give the group write permission: 0660 would come
    // out as 0640.
    const mode_t old_umask = umask(022);
    Put("DIRMES.SYS", "x");
    Put("OLD.OK", "y");
    ASSERT_EQ(chmod((dir_ / "DIRMES.SYS").c_str(), 0660), 0);
    ASSERT_EQ(chmod((dir_ / "OLD.OK").c_str(), 0604), 0);
    OFSTRUCT of;
    // DIRMES.SYS becomes the model for new files by being opened first.
    int h = OpenFile("DIRMES.SYS", &of, OF_READWRITE);
    ASSERT_GE(h, 0);
    _lclose(h);
    for (const char* name : {"NEW.OK", "OLD.OK"}) {
        h = OpenFile(name, &of, OF_CREATE | OF_WRITE);
        ASSERT_GE(h, 0) << name;
        _lclose(h);
    }
    umask(old_umask);
    auto mode = [&](const char* name) {
        struct stat info {};
        stat((dir_ / name).c_str(), &info);
        // Keeps the permission bits and drops the file type that st_mode also carries.
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode("NEW.OK"), 0660u); // the umask's 022 does not apply
    EXPECT_EQ(mode("OLD.OK"), 0604u); // an existing file keeps its own
}

TEST_F(Files, AWriteStoppedByTheHostLeavesNoPartOfItself) {
    // The file-size limit stops a write part-way, as a real host does.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ ends the process by default. Once it is ignored, the write past the limit returns an
    // error instead.
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    OFSTRUCT of;
    const int h = OpenFile("DIRMES.OK", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    const std::string record(194, 'r');
    struct rlimit limit = old;
    // 244 bytes: the first record ends at 194, and 50 bytes of the second would still fit.
    limit.rlim_cur = 194 + 50;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // Both results are kept and checked only after the limit and the signal handler are back, so
    // the checks do not run under them.
    const int first = _lwrite(h, record.data(), 194);
    const int second = _lwrite(h, record.data(), 194);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(first, 194);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(fs::file_size(dir_ / "DIRMES.OK"), 194u);
    // Lands at 194, so the position was taken back together with the partial record.
    EXPECT_EQ(_lwrite(h, "ab", 2), 2);
    _lclose(h);
    EXPECT_EQ(Get("DIRMES.OK"), record + "ab");
}

TEST_F(Files, AShortWriteInsideAFileKeepsItsLength) {
    Put("DATA.DAT", std::string(400, 'o'));
    OFSTRUCT of;
    const int h = OpenFile("DATA.DAT", &of, OF_READWRITE);
    ASSERT_GE(h, 0);
    char buffer[100];
    // Moves the position to 100, where the short write then starts.
    ASSERT_EQ(_lread(h, buffer, 100), 100);
    win16::test::ShortLwriteAfter(50);
    const std::string record(194, 'r');
    EXPECT_EQ(_lwrite(h, record.data(), 194), 0);
    win16::test::ResetKernelFaults();
    EXPECT_EQ(_lwrite(h, "z", 1), 1); // at the place of the short write
    _lclose(h);
    const std::string after = Get("DATA.DAT");
    // Undoing the write by cutting the file at its start would leave 100 bytes and lose old
    // content.
    ASSERT_EQ(after.size(), 400u);
    EXPECT_EQ(after[100], 'z');
    // The whole record would have covered 100 to 293, so the bytes from 300 on must be untouched.
    EXPECT_EQ(after.substr(300), std::string(100, 'o'));
}

// Reads are served from bytes read ahead: they must give the file's bytes in
// order, and a write or a close must not see the host's position past them.
TEST_F(Files, ReadsAheadGiveTheFileInOrderAndWritesGoWhereTheProgramReadTo) {
    std::string bytes;
    // 970100 bytes, so the last read gives 100. The i / 251 term breaks the 256-byte cycle of i *
    // 7, so a block served twice or from the wrong place shows up.
    for (int i = 0; i < 5000 * 194 + 100; ++i)
        bytes += static_cast<char>(i * 7 + i / 251);
    Put("DIRMES.SYS", bytes);
    OFSTRUCT of;
    int h = OpenFile("DIRMES.SYS", &of, OF_READWRITE);
    ASSERT_GE(h, 0);
    std::string read_back;
    char record[194];
    int n;
    while ((n = _lread(h, record, 194)) > 0)
        read_back.append(record, static_cast<std::size_t>(n));
    // The loop also stops on -1; only 0 is a proper end.
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(read_back == bytes);
    _lclose(h);

    Put("MIXED.DAT", std::string(1000, 'm'));
    h = OpenFile("MIXED.DAT", &of, OF_READWRITE);
    ASSERT_GE(h, 0);
    ASSERT_EQ(_lread(h, record, 194), 194);
    // Must land at 194, where the program has read to, however far the host has read ahead. The
    // next read gives 196 to 199, and 'z' goes to 200.
    EXPECT_EQ(_lwrite(h, "xy", 2), 2);
    ASSERT_EQ(_lread(h, record, 4), 4);
    EXPECT_EQ(std::string(record, 4), "mmmm");
    EXPECT_EQ(_lwrite(h, "z", 1), 1);
    _lclose(h);
    std::string expected(1000, 'm');
    expected.replace(194, 2, "xy");
    expected[200] = 'z';
    EXPECT_EQ(Get("MIXED.DAT"), expected);

    // A handle opened again after a close reads its own file.
    Put("A.DAT", "aaaaaaaa");
    Put("B.DAT", "bbbbbbbb");
    h = OpenFile("A.DAT", &of, OF_READ);
    // Leaves six bytes of A.DAT unread. If they outlived the close, a reused handle would serve
    // them as the start of B.DAT.
    ASSERT_EQ(_lread(h, record, 2), 2);
    _lclose(h);
    h = OpenFile("B.DAT", &of, OF_READ);
    ASSERT_EQ(_lread(h, record, 8), 8);
    EXPECT_EQ(std::string(record, 8), "bbbbbbbb");
    _lclose(h);
}
