// OpenFile, _lread, _lwrite and _lclose on files in a scratch directory that
// is also the working directory, so bare names resolve there.
#include "kernel/test_hooks.h"
#include <windows.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/win16-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        win16::test::ResetKernelFaults();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    fs::path old_;
};

} // namespace

TEST_F(Files, ReadOnlyFileRefusesWritingModesEvenForRoot) {
    Put("DIRMES.SYS", "abc");
    ASSERT_EQ(chmod((dir_ / "DIRMES.SYS").c_str(), 0444), 0);
    OFSTRUCT of;
    for (WORD mode : {WORD(OF_READWRITE), WORD(OF_WRITE), WORD(OF_CREATE | OF_WRITE)}) {
        EXPECT_EQ(OpenFile("DIRMES.SYS", &of, mode), -1) << "mode " << mode;
        EXPECT_EQ(of.nErrCode, 5); // access denied
    }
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
    Put("DIRMES.OK", std::string(500, 'r'));
    OFSTRUCT of;
    const int h = OpenFile("DIRMES.OK", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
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
    EXPECT_EQ(fs::path(reinterpret_cast<char*>(of.szPathName)), dir_ / "dirmes.sys");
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
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    // A new name is created as spelled; a directory part is matched too.
    h = OpenFile("New.Txt", &of, OF_CREATE);
    ASSERT_GE(h, 0);
    _lclose(h);
    EXPECT_TRUE(fs::exists(dir_ / "New.Txt"));
    fs::create_directory(dir_ / "Sub");
    Put("Sub/inner.dat", "in");
    h = OpenFile("SUB\\INNER.DAT", &of, OF_READ);
    ASSERT_GE(h, 0);
    _lclose(h);
}

TEST_F(Files, OpenFailuresGiveMinusOneAndTheDosError) {
    fs::create_directory(dir_ / "adir");
    struct Case {
        const char* name;
        WORD mode;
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
    EXPECT_FALSE(fs::exists(dir_ / "MISSING.SYS"));
}

TEST_F(Files, ReadCountsAtTheEndOfTheFile) {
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
    win16::test::ShortLwriteAfter(194 + 100);
    const std::string record(194, 'r');
    EXPECT_EQ(_lwrite(h, record.data(), 194), 194);
    EXPECT_EQ(_lwrite(h, record.data(), 194), 100); // the disk is full mid-record
    EXPECT_EQ(_lwrite(h, record.data(), 194), 0);
    win16::test::ResetKernelFaults();
    win16::test::FailLwriteAfter(1);
    EXPECT_EQ(_lwrite(h, "ab", 2), 2);
    EXPECT_EQ(_lwrite(h, "cd", 2), -1);
    _lclose(h);
    EXPECT_EQ(fs::file_size(dir_ / "DIRMES.OK"), 194u + 100u + 2u);

    win16::test::FailLreadAfter(1);
    h = OpenFile("DIRMES.OK", &of, OF_READ);
    ASSERT_GE(h, 0);
    char buffer[194];
    EXPECT_EQ(_lread(h, buffer, 194), 194);
    EXPECT_EQ(_lread(h, buffer, 194), -1);
    _lclose(h);
}

TEST_F(Files, FaultsComeFromTheEnvironmentToo) {
    setenv("WIN16_SHORT_LWRITE_AFTER", "5", 1);
    setenv("WIN16_FAIL_LWRITE_AFTER", "2", 1);
    setenv("WIN16_FAIL_GLOBALALLOC_AFTER", "0", 1);
    win16::test::ReadKernelFaultsFromEnvironment();
    unsetenv("WIN16_SHORT_LWRITE_AFTER");
    unsetenv("WIN16_FAIL_LWRITE_AFTER");
    unsetenv("WIN16_FAIL_GLOBALALLOC_AFTER");
    OFSTRUCT of;
    const int h = OpenFile("OUT.DAT", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(_lwrite(h, "abcd", 4), 4);
    EXPECT_EQ(_lwrite(h, "efgh", 4), 1);
    EXPECT_EQ(_lwrite(h, "ijkl", 4), -1);
    _lclose(h);
    EXPECT_EQ(Get("OUT.DAT"), "abcde");
    EXPECT_EQ(GlobalAlloc(GHND, 4), 0);
}
