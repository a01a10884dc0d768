#include "dos/failure.h"
#include "dos/host_errors.h"
#include "dos/host_files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class HostFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/dos-files-XXXXXX";
        root_ = mkdtemp(tmpl);
        fs::create_directories(root_ / "zeb" / "mail" / "mail5");
        fs::create_directories(root_ / "work");
    }
    void TearDown() override {
        fs::permissions(root_, fs::perms::all, fs::perm_options::add);
        fs::remove_all(root_);
    }
    void put(const fs::path& rel, const std::string& bytes) {
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    std::string get(const fs::path& rel) {
        std::ifstream in(root_ / rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string read_all(dos::HostFiles& f, const std::string& name) {
        int h = f.open_read(name);
        char buf[64];
        std::string out;
        while (std::size_t n = f.read(h, buf, sizeof buf))
            out.append(buf, n);
        f.close(h);
        return out;
    }
    void write_all(dos::HostFiles& f, const std::string& name, const std::string& bytes) {
        int h = f.open_write(name);
        f.write(h, bytes.data(), bytes.size());
        f.close(h);
    }
    template <typename Op> int failure_of(Op op) {
        try {
            op();
            return 0;
        } catch (const dos::Failure& e) {
            return e.number();
        }
    }
    dos::HostFiles files() { return dos::HostFiles(root_.string(), (root_ / "work").string()); }
    fs::path root_;
};

TEST_F(HostFilesTest, NamesAreFoundWithoutRegardToCase) {
    fs::rename(root_ / "zeb", root_ / "ZeB");
    put("ZeB/mail/mail5/m_012345.mes", "text");
    auto f = files();
    EXPECT_EQ(read_all(f, "\\zeb\\MAIL\\Mail5\\M_012345.MES"), "text");
    EXPECT_EQ(read_all(f, "C:/ZEB/mail/mail5/m_012345.MES"), "text");
}

TEST_F(HostFilesTest, RecreatedFileKeepsHostSpellingAndNewNamesAreSpelledAsGiven) {
    put("zeb/mail/mail5/m_012345.mes", "old");
    auto f = files();
    EXPECT_EQ(read_all(f, "\\zeb\\mail\\mail5\\M_012345.MES"), "old");
    f.remove("\\zeb\\mail\\mail5\\M_012345.MES");
    write_all(f, "\\zeb\\mail\\mail5\\M_012345.MES", "new");
    write_all(f, "\\zeb\\mail\\mail5\\M_000007.MES", "seven");
    EXPECT_EQ(get("zeb/mail/mail5/m_012345.mes"), "new");
    EXPECT_FALSE(fs::exists(root_ / "zeb/mail/mail5/M_012345.MES"));
    EXPECT_EQ(get("zeb/mail/mail5/M_000007.MES"), "seven");
    // Overwriting an existing file also keeps its spelling.
    write_all(f, "\\ZEB\\MAIL\\MAIL5\\m_000007.mes", "again");
    EXPECT_EQ(get("zeb/mail/mail5/M_000007.MES"), "again");
    EXPECT_EQ(
        std::distance(fs::directory_iterator(root_ / "zeb/mail/mail5"), fs::directory_iterator()),
        2);
}

TEST_F(HostFilesTest, FileCreatedByAnotherProgramAfterTheScanIsFound) {
    put("zeb/mail/mail5/m_000001.mes", "a");
    auto f = files();
    EXPECT_EQ(read_all(f, "\\zeb\\mail\\mail5\\M_000001.MES"), "a"); // scans mail5
    put("zeb/mail/mail5/M_000002.MES", "b");
    EXPECT_EQ(read_all(f, "\\zeb\\mail\\mail5\\M_000002.MES"), "b");
}

TEST_F(HostFilesTest, RelativeNamesUseTheWorkingDirectory) {
    put("work/LIST.TXT", "list");
    auto f = files();
    EXPECT_EQ(read_all(f, "list.txt"), "list");
    EXPECT_EQ(read_all(f, "C:LIST.TXT"), "list");
    EXPECT_EQ(read_all(f, "..\\work\\LIST.TXT"), "list");
    EXPECT_EQ(read_all(f, "\\work\\LIST.TXT"), "list");
}

TEST_F(HostFilesTest, NoNameLeadsAboveTheDriveRoot) {
    put("LIST.TXT", "outside the drive");
    const std::string drive = (root_ / "zeb").string();
    for (const std::string& cwd : {drive, drive + "/mail"}) {
        SCOPED_TRACE(cwd);
        dos::HostFiles f(drive, cwd);
        const std::string up = cwd == drive ? "..\\LIST.TXT" : "..\\..\\LIST.TXT";
        EXPECT_EQ(failure_of([&] { f.open_read(up); }), 76);
        EXPECT_EQ(failure_of([&] { f.open_read("\\..\\LIST.TXT"); }), 76);
        EXPECT_EQ(failure_of([&] { f.remove(up); }), 53);
        EXPECT_EQ(failure_of([&] { f.rename(up, "\\taken.txt"); }), 76);
    }
    EXPECT_EQ(get("LIST.TXT"), "outside the drive");
    EXPECT_FALSE(fs::exists(root_ / "zeb/taken.txt"));
}

TEST_F(HostFilesTest, FailureNumbers) {
    put("zeb/plain.txt", "p");
    put("zeb/ro.txt", "r");
    chmod((root_ / "zeb/ro.txt").c_str(), 0444);
    auto f = files();
    EXPECT_EQ(failure_of([&] { f.open_read("\\zeb\\none.txt"); }), 53);
    EXPECT_EQ(failure_of([&] { f.open_read("\\nodir\\none.txt"); }), 76);
    EXPECT_EQ(failure_of([&] { f.open_read("\\zeb\\plain.txt\\x"); }), 76);
    EXPECT_EQ(failure_of([&] { f.open_write("\\nodir\\new.txt"); }), 76);
    EXPECT_EQ(failure_of([&] { f.open_read("\\zeb"); }), 75);
    EXPECT_EQ(failure_of([&] { f.remove("\\zeb\\none.txt"); }), 53);
    EXPECT_EQ(failure_of([&] { f.remove("\\nodir\\none.txt"); }), 53);
    EXPECT_EQ(failure_of([&] { f.remove(""); }), 53);
    EXPECT_EQ(failure_of([&] { f.open_read(""); }), 52);
    EXPECT_EQ(failure_of([&] { f.open_read("E:\\zeb\\plain.txt"); }), 76);
    EXPECT_EQ(failure_of([&] { f.open_read("E:plain.txt"); }), 68);
    // Read-only is the owner-write bit, whoever runs the program (root too).
    EXPECT_EQ(failure_of([&] { f.open_write("\\zeb\\ro.txt"); }), 75);
    EXPECT_EQ(failure_of([&] { f.remove("\\zeb\\RO.TXT"); }), 75);
    EXPECT_EQ(get("zeb/ro.txt"), "r");
    EXPECT_EQ(read_all(f, "\\zeb\\ro.txt"), "r");
}

TEST_F(HostFilesTest, FileOpenOnAHandleCannotBeReplacedOrDeleted) {
    put("zeb/open.txt", "o");
    fs::create_hard_link(root_ / "zeb/open.txt", root_ / "zeb/other.txt");
    auto f = files();
    int h = f.open_read("\\ZEB\\OPEN.TXT");
    EXPECT_EQ(failure_of([&] { f.open_write("\\zeb\\open.txt"); }), 55);
    EXPECT_EQ(failure_of([&] { f.remove("\\zeb\\open.txt"); }), 55);
    EXPECT_EQ(failure_of([&] { f.remove("\\zeb\\other.txt"); }), 55) << "same file, other name";
    f.close(h);
    f.remove("\\zeb\\other.txt");
    EXPECT_TRUE(fs::exists(root_ / "zeb/open.txt"));
}

TEST_F(HostFilesTest, DeleteNeverExpandsWildcards) {
    put("work/A.TXT", "a");
    put("work/*.TXT", "literal");
    auto f = files();
    EXPECT_EQ(failure_of([&] { f.remove("*.TXT"); }), 53);
    EXPECT_TRUE(fs::exists(root_ / "work/A.TXT"));
    EXPECT_TRUE(fs::exists(root_ / "work/*.TXT"));
}

TEST_F(HostFilesTest, RenameNeverReplacesAFile) {
    put("zeb/zebstrip.$$$", "work");
    put("zeb/M_1.SAV", "older");
    auto f = files();
    EXPECT_EQ(failure_of([&] { f.rename("\\zeb\\zebstrip.$$$", "\\zeb\\m_1.sav"); }), 58);
    f.rename("\\zeb\\zebstrip.$$$", "\\zeb\\M_1.S01");
    EXPECT_EQ(get("zeb/M_1.SAV"), "older");
    EXPECT_EQ(get("zeb/M_1.S01"), "work");
    EXPECT_FALSE(fs::exists(root_ / "zeb/zebstrip.$$$"));
}

TEST_F(HostFilesTest, WriteOutSyncsWhatThisRunWrote) {
    auto f = files();
    write_all(f, "\\zeb\\a.txt", "a");
    write_all(f, "\\zeb\\b.txt", "b");
    f.remove("\\zeb\\b.txt");
    EXPECT_NO_THROW(f.write_out());
    EXPECT_NO_THROW(f.write_out()); // nothing left to write out
}

TEST(HostErrors, OneTable) {
    struct Case {
        int err;
        int failure;
    };
    for (const Case& c :
         {Case{ENOENT, 53}, Case{ENOTDIR, 76}, Case{EACCES, 75}, Case{EPERM, 75}, Case{EROFS, 70},
          Case{EBUSY, 70}, Case{ENOSPC, 61}, Case{EDQUOT, 61}, Case{EMFILE, 67}, Case{ENFILE, 67},
          Case{ENAMETOOLONG, 64}, Case{ENODEV, 68}, Case{EIO, 57}, Case{EXDEV, 57}})
        EXPECT_EQ(dos::failure_for_errno(c.err), c.failure) << c.err;
}

} // namespace
