#include "dos/failure.h"
#include "dos/host_files.h"
#include "host/host_error.h"
#include "host_errors.h"
#include "support/files.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class HostFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(drive_root / "zeb" / "mail" / "mail5");
        fs::create_directories(drive_root / "work");
    }
    void put(const fs::path& rel, const std::string& bytes) {
        support::WriteFile(drive_root / rel, bytes);
    }
    std::string get(const fs::path& rel) { return support::ReadFileOrEmpty(drive_root / rel); }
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
    dos::HostFiles files() {
        return dos::HostFiles(drive_root.string(), (drive_root / "work").string());
    }
    support::TempDir temp_dir{"dos-files"};
    fs::path drive_root = temp_dir.path();
};

TEST_F(HostFilesTest, NamesAreFoundWithoutRegardToCase) {
    fs::rename(drive_root / "zeb", drive_root / "ZeB");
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
    EXPECT_FALSE(fs::exists(drive_root / "zeb/mail/mail5/M_012345.MES"));
    EXPECT_EQ(get("zeb/mail/mail5/M_000007.MES"), "seven");
    // Overwriting an existing file also keeps its spelling.
    write_all(f, "\\ZEB\\MAIL\\MAIL5\\m_000007.mes", "again");
    EXPECT_EQ(get("zeb/mail/mail5/M_000007.MES"), "again");
    EXPECT_EQ(std::distance(fs::directory_iterator(drive_root / "zeb/mail/mail5"),
                            fs::directory_iterator()),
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
    const std::string drive = (drive_root / "zeb").string();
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
    EXPECT_FALSE(fs::exists(drive_root / "zeb/taken.txt"));
}

TEST_F(HostFilesTest, FailureNumbers) {
    put("zeb/plain.txt", "p");
    put("zeb/ro.txt", "r");
    chmod((drive_root / "zeb/ro.txt").c_str(), 0444);
    auto f = files();
    EXPECT_EQ(failure_of([&] { f.open_read("\\zeb\\none.txt"); }), 53);
    EXPECT_EQ(failure_of([&] { f.open_read("\\nodir\\none.txt"); }), 76);
    // A missing directory counts before a name that is no file's.
    EXPECT_EQ(failure_of([&] { f.open_read("\\nodir\\."); }), 76);
    EXPECT_EQ(failure_of([&] { f.open_read("\\zeb\\."); }), 75);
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
    fs::create_hard_link(drive_root / "zeb/open.txt", drive_root / "zeb/other.txt");
    auto f = files();
    int h = f.open_read("\\ZEB\\OPEN.TXT");
    EXPECT_EQ(failure_of([&] { f.open_write("\\zeb\\open.txt"); }), 55);
    EXPECT_EQ(failure_of([&] { f.remove("\\zeb\\open.txt"); }), 55);
    EXPECT_EQ(failure_of([&] { f.remove("\\zeb\\other.txt"); }), 55) << "same file, other name";
    f.close(h);
    f.remove("\\zeb\\other.txt");
    EXPECT_TRUE(fs::exists(drive_root / "zeb/open.txt"));
}

TEST_F(HostFilesTest, DeleteNeverExpandsWildcards) {
    put("work/A.TXT", "a");
    put("work/*.TXT", "literal");
    auto f = files();
    EXPECT_EQ(failure_of([&] { f.remove("*.TXT"); }), 53);
    EXPECT_TRUE(fs::exists(drive_root / "work/A.TXT"));
    EXPECT_TRUE(fs::exists(drive_root / "work/*.TXT"));
}

TEST_F(HostFilesTest, RenameNeverReplacesAFile) {
    put("zeb/zebstrip.$$$", "work");
    put("zeb/M_1.SAV", "older");
    auto f = files();
    EXPECT_EQ(failure_of([&] { f.rename("\\zeb\\zebstrip.$$$", "\\zeb\\m_1.sav"); }), 58);
    f.rename("\\zeb\\zebstrip.$$$", "\\zeb\\M_1.S01");
    EXPECT_EQ(get("zeb/M_1.SAV"), "older");
    EXPECT_EQ(get("zeb/M_1.S01"), "work");
    EXPECT_FALSE(fs::exists(drive_root / "zeb/zebstrip.$$$"));
}

TEST_F(HostFilesTest, WriteOutSyncsWhatThisRunWrote) {
    auto f = files();
    write_all(f, "\\zeb\\a.txt", "a");
    write_all(f, "\\zeb\\b.txt", "b");
    f.remove("\\zeb\\b.txt");
    EXPECT_NO_THROW(f.write_out());
    EXPECT_NO_THROW(f.write_out()); // nothing left to write out
}

// A chunk put together in the room the files hand out goes out without a
// copy; one from there after another file's read sent the gathered chunks
// out, one from any other buffer, a short last piece and a piece longer than
// the room all arrive in the order written. Unbuffered there is no room.
TEST_F(HostFilesTest, ChunksFromTheRoomOrElsewhereArriveInOrder) {
    put("zeb/other.txt", std::string(3000, 'o'));
    auto chunk = [](char c) { return std::string(512, c); };
    {
        auto f = files();
        int h = f.open_write("\\zeb\\out.txt");
        char* room = f.chunk_room(h);
        ASSERT_NE(room, nullptr);
        std::memset(room, 'a', 512);
        f.write(h, room, 512);
        room = f.chunk_room(h);
        std::memset(room, 'b', 512);
        // A read that goes to the system sends out what is gathered.
        int other = f.open_read("\\zeb\\other.txt");
        char buf[512];
        ASSERT_EQ(f.read(other, buf, sizeof buf), 512u);
        EXPECT_EQ(get("zeb/out.txt"), chunk('a'));
        f.write(h, room, 512);
        const std::string plain = chunk('c');
        f.write(h, plain.data(), plain.size());
        // Up to the most gathered, then a piece longer than a chunk behind it.
        for (int i = 0; i < 124; ++i) {
            room = f.chunk_room(h);
            std::memset(room, 'd', 512);
            f.write(h, room, 512);
        }
        const std::string longer(2000, 'e');
        f.write(h, longer.data(), longer.size());
        room = f.chunk_room(h);
        std::memcpy(room, "end", 3);
        f.write(h, room, 3);
        f.close(h);
        f.close(other);
    }
    EXPECT_EQ(get("zeb/out.txt"), chunk('a') + chunk('b') + chunk('c') +
                                      std::string(124 * 512, 'd') + std::string(2000, 'e') + "end");
    dos::HostFiles unbuffered(drive_root.string(), (drive_root / "work").string(),
                              dos::HostFiles::Transfer::Unbuffered);
    int h = unbuffered.open_write("\\zeb\\plain.txt");
    EXPECT_EQ(unbuffered.chunk_room(h), nullptr);
    unbuffered.close(h);
}

// A stranger's file outside the drive behind a link at every kind of name:
// it is never read, written, emptied, deleted or renamed; a dangling link
// is never created through.
TEST_F(HostFilesTest, LastPartOfANameIsNeverFollowed) {
    support::TempDir stranger("dos-stranger");
    const fs::path elsewhere = stranger.path();
    support::WriteFile(elsewhere / "victim", "stranger's text");
    chmod((elsewhere / "victim").c_str(), 0600);
    for (const fs::path& target : {elsewhere / "victim", elsewhere / "absent"}) {
        SCOPED_TRACE(target.string());
        fs::create_symlink(target, drive_root / "zeb/zebstrip.$$$");
        fs::create_symlink(target, drive_root / "zeb/mail/mail5/m_012345.mes");
        auto f = files();
        EXPECT_EQ(failure_of([&] { f.open_read("\\zeb\\zebstrip.$$$"); }), 75);
        EXPECT_EQ(failure_of([&] { f.open_write("\\zeb\\zebstrip.$$$"); }), 75);
        EXPECT_EQ(failure_of([&] { f.open_read("\\zeb\\mail\\mail5\\M_012345.MES"); }), 75);
        EXPECT_EQ(failure_of([&] { f.open_write("\\zeb\\mail\\mail5\\M_012345.MES"); }), 75);
        EXPECT_EQ(failure_of([&] { f.rename("\\zeb\\zebstrip.$$$", "\\zeb\\KEPT.SAV"); }), 75);
        put("zeb/work.txt", "w");
        EXPECT_EQ(
            failure_of([&] { f.rename("\\zeb\\work.txt", "\\zeb\\mail\\mail5\\M_012345.MES"); }),
            58);
        f.remove("\\zeb\\zebstrip.$$$"); // the link itself
        EXPECT_FALSE(fs::is_symlink(drive_root / "zeb/zebstrip.$$$"));
        EXPECT_TRUE(fs::is_symlink(drive_root / "zeb/mail/mail5/m_012345.mes"));
        fs::remove(drive_root / "zeb/mail/mail5/m_012345.mes");
        fs::remove(drive_root / "zeb/work.txt");
        EXPECT_FALSE(fs::exists(drive_root / "zeb/KEPT.SAV"));
    }
    EXPECT_EQ(support::ReadFileOrEmpty(elsewhere / "victim"), "stranger's text");
    EXPECT_FALSE(fs::exists(elsewhere / "absent"));
    struct stat st {};
    stat((elsewhere / "victim").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
}

TEST_F(HostFilesTest, DirectoriesOnThePathMayBeLinks) {
    support::TempDir other_disk("dos-otherdisk");
    const fs::path other = other_disk.path();
    fs::create_directories(other / "mail5");
    fs::remove_all(drive_root / "zeb/mail");
    fs::create_directory_symlink(other, drive_root / "zeb/mail");
    support::WriteFile(other / "mail5/M_012345.MES", "old");
    auto f = files();
    EXPECT_EQ(read_all(f, "\\zeb\\mail\\mail5\\M_012345.MES"), "old");
    f.remove("\\zeb\\mail\\mail5\\M_012345.MES");
    write_all(f, "\\zeb\\mail\\mail5\\M_012345.MES", "new");
    EXPECT_EQ(support::ReadFileOrEmpty(other / "mail5/M_012345.MES"), "new");
}

// Nothing but a regular file is opened or deleted, and nothing waits: a FIFO
// without a writer or reader, a socket and a device fail at once.
TEST_F(HostFilesTest, OnlyRegularFilesAreOpenedOrDeleted) {
    ASSERT_EQ(mkfifo((drive_root / "zeb/FIFO.MES").c_str(), 0644), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sock_path = (drive_root / "zeb/SOCK.MES").string();
    ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
    sock_path.copy(addr.sun_path, sock_path.size());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    auto f = files();
    for (const std::string name : {"\\zeb\\FIFO.MES", "\\zeb\\SOCK.MES"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(failure_of([&] { f.open_read(name); }), 68);
        EXPECT_EQ(failure_of([&] { f.open_write(name); }), 68);
        EXPECT_EQ(failure_of([&] { f.remove(name); }), 68);
        EXPECT_EQ(failure_of([&] { f.rename(name, "\\zeb\\KEPT.SAV"); }), 68);
    }
    EXPECT_EQ(failure_of([&] { f.open_read("\\zeb\\mail"); }), 75);
    EXPECT_EQ(failure_of([&] { f.open_write("\\zeb\\mail"); }), 75);
    EXPECT_EQ(failure_of([&] { f.remove("\\zeb\\mail"); }), 75);
    EXPECT_TRUE(fs::is_fifo(drive_root / "zeb/FIFO.MES"));
    EXPECT_TRUE(fs::is_socket(drive_root / "zeb/SOCK.MES"));
    close(sock);

    // A device, on a drive whose root is the host root.
    dos::HostFiles host_root("/", "/");
    EXPECT_EQ(failure_of([&] { host_root.open_read("\\dev\\zero"); }), 68);
    EXPECT_EQ(failure_of([&] { host_root.open_write("\\dev\\null"); }), 68);
    EXPECT_EQ(failure_of([&] { host_root.remove("\\dev\\null"); }), 68);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(HostFilesTest, WorkingDirectoryThatCannotBeFoundNamesNothing) {
    put("LIST.TXT", "at the root");
    put("work/LIST.TXT", "in the old working directory");
    dos::HostFiles f(drive_root.string(), "");
    EXPECT_EQ(failure_of([&] { f.open_read("LIST.TXT"); }), 76);
    EXPECT_EQ(failure_of([&] { f.open_read("C:LIST.TXT"); }), 76);
    EXPECT_EQ(failure_of([&] { f.open_write("NEW.TXT"); }), 76);
    EXPECT_EQ(failure_of([&] { f.remove("LIST.TXT"); }), 53);
    EXPECT_EQ(read_all(f, "\\LIST.TXT"), "at the root"); // names from the root still work
    EXPECT_EQ(get("work/LIST.TXT"), "in the old working directory");
    EXPECT_FALSE(fs::exists(drive_root / "NEW.TXT"));
    EXPECT_FALSE(fs::exists(drive_root / "work/NEW.TXT"));
}

// The failure of opening name for reading, in a child started in a
// directory that is removed before the file services are made.
int failure_from_removed_directory(const std::string& drive, const std::string& name) {
    pid_t pid = support::Fork([&] {
        const std::string gone = support::NewTempDirectory("dos-gone").string();
        if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0)
            return 1;
        dos::HostFiles f = dos::HostFiles::on_drive(drive);
        try {
            f.close(f.open_read(name));
            return 0;
        } catch (const dos::Failure& e) {
            return e.number();
        }
    });
    support::Finished f = support::Wait(pid);
    return f.exited ? f.status : -1;
}

TEST_F(HostFilesTest, StartedInARemovedDirectory) {
    put("LIST.TXT", "at the drive root");
    EXPECT_EQ(failure_from_removed_directory(drive_root.string(), "LIST.TXT"), 76);
    EXPECT_EQ(failure_from_removed_directory(drive_root.string(), "\\LIST.TXT"), 0);
    EXPECT_EQ(failure_from_removed_directory("relative/drive", "\\LIST.TXT"), 76);
}

// As safe in-place editors do: the file created in place of a deleted one has
// its permission bits back, and its owner and group where we may set them.
// A set-group-ID directory gives new files its own group: a file of ours in
// our group, deleted and created anew there, must get our group back.
TEST_F(HostFilesTest, RecreatedFileKeepsItsGroupInSetGroupIdDirectory) {
    gid_t other = 7777;
    if (geteuid() != 0) {
        std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
        groups.resize(
            static_cast<std::size_t>(getgroups(static_cast<int>(groups.size()), groups.data())));
        auto found =
            std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != getegid(); });
        if (found == groups.end())
            GTEST_SKIP() << "needs root or a second group";
        other = *found;
    }
    put("zeb/mail/mail5/M_012345.MES", "old");
    const fs::path dir = drive_root / "zeb/mail/mail5";
    ASSERT_EQ(chown(dir.c_str(), static_cast<uid_t>(-1), other), 0);
    ASSERT_EQ(chmod(dir.c_str(), 02775), 0);
    auto f = files();
    // The first file made there shows the directory's group; the message after it must not.
    write_all(f, "\\zeb\\mail\\mail5\\NEW.TXT", "n");
    f.remove("\\zeb\\mail\\mail5\\M_012345.MES");
    write_all(f, "\\zeb\\mail\\mail5\\M_012345.MES", "new");
    struct stat st {};
    ASSERT_EQ(stat((dir / "NEW.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, other);
    ASSERT_EQ(stat((dir / "M_012345.MES").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, getegid());
}

TEST_F(HostFilesTest, RecreatedFileKeepsModeAndOwner) {
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 4321 : geteuid();
    const gid_t group = root ? 8765 : getegid();
    // Bits umask would keep and bits it would take (with the usual 022).
    for (mode_t mode : {0640, 0600, 0666, 0664}) {
        SCOPED_TRACE(mode);
        put("zeb/mail/mail5/M_012345.MES", "old");
        const fs::path host = drive_root / "zeb/mail/mail5/M_012345.MES";
        chmod(host.c_str(), mode);
        if (root) {
            ASSERT_EQ(chown(host.c_str(), owner, group), 0);
        }
        auto f = files();
        f.remove("\\zeb\\mail\\mail5\\M_012345.MES");
        write_all(f, "\\zeb\\mail\\mail5\\M_012345.MES", "new");
        // Written once more, as the clean-up writes a message back whose
        // rewrite failed half-way: it stays what it was given.
        write_all(f, "\\zeb\\mail\\mail5\\M_012345.MES", "again");
        struct stat st {};
        ASSERT_EQ(stat(host.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(get("zeb/mail/mail5/M_012345.MES"), "again");
    }
    auto f = files();
    write_all(f, "\\zeb\\NEWFILE.TXT", "n");
    struct stat st {};
    ASSERT_EQ(stat((drive_root / "zeb/NEWFILE.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U) << "a new file is its owner's alone";
    EXPECT_EQ(st.st_uid, geteuid());
}

// Whatever umask leaves, a new file is readable and writable by its owner
// only; an existing file is emptied in place when it is ours, and made ours
// alone, and replaced by a new file of ours when it is another account's.
TEST_F(HostFilesTest, NewFilesAreTheOwnersAloneAndAStrangersFileIsReplaced) {
    const mode_t mask = umask(0);
    auto f = files();
    write_all(f, "\\zeb\\NEWFILE.TXT", "n");
    struct stat st {};
    ASSERT_EQ(stat((drive_root / "zeb/NEWFILE.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600U);

    put("zeb/OURS.TXT", "old text");
    chmod((drive_root / "zeb/OURS.TXT").c_str(), 0644);
    ASSERT_EQ(stat((drive_root / "zeb/OURS.TXT").c_str(), &st), 0);
    const ino_t ours = st.st_ino;
    write_all(f, "\\zeb\\OURS.TXT", "new");
    ASSERT_EQ(stat((drive_root / "zeb/OURS.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, ours) << "our own file is emptied in place";
    EXPECT_EQ(st.st_mode & 07777, 0600U);
    EXPECT_EQ(get("zeb/OURS.TXT"), "new");
    // Deleted and made anew it hands on what it has now, not its old 0644.
    f.remove("\\zeb\\OURS.TXT");
    write_all(f, "\\zeb\\OURS.TXT", "private text");
    ASSERT_EQ(stat((drive_root / "zeb/OURS.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600U);
    umask(mask);

    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another account";
    put("zeb/THEIRS.TXT", "");
    const fs::path theirs = drive_root / "zeb/THEIRS.TXT";
    chmod(theirs.c_str(), 0666);
    ASSERT_EQ(chown(theirs.c_str(), 4321, 8765), 0);
    const int held = open(theirs.c_str(), O_RDONLY); // as the stranger could hold it
    ASSERT_GE(held, 0);
    write_all(f, "\\zeb\\THEIRS.TXT", "private text");
    ASSERT_EQ(stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0600U);
    EXPECT_EQ(get("zeb/THEIRS.TXT"), "private text");
    char byte = 0;
    EXPECT_EQ(read(held, &byte, 1), 0) << "nothing reaches the stranger's file";
    close(held);
}

TEST(HostErrors, OneTable) {
    struct Case {
        int err;
        int failure;
    };
    for (const Case& c :
         {Case{ENOENT, 53}, Case{ENOTDIR, 76}, Case{EACCES, 75}, Case{EPERM, 75}, Case{EROFS, 70},
          Case{EBUSY, 70}, Case{ENOSPC, 61}, Case{EDQUOT, 61}, Case{EMFILE, 67}, Case{ENFILE, 67},
          Case{ENAMETOOLONG, 64}, Case{ENODEV, 68}, Case{ENXIO, 68}, Case{ELOOP, 75}, Case{EIO, 57},
          Case{EXDEV, 57}})
        EXPECT_EQ(dos::failure_for_errno(c.err), c.failure) << c.err;
}

// Every kind of the host layer has its DOS number; the disk errors only a
// host that tells them apart reports (Windows) keep DOS's own.
TEST(HostErrors, EachKindItsNumber) {
    using host::HostError;
    struct Case {
        HostError kind;
        int failure;
    };
    for (const Case& c :
         {Case{HostError::NotFound, 53}, Case{HostError::NotDirectory, 76},
          Case{HostError::AccessDenied, 75}, Case{HostError::ReadOnlyVolume, 70},
          Case{HostError::Busy, 70}, Case{HostError::DiskFull, 61}, Case{HostError::TooLarge, 57},
          Case{HostError::TooManyOpen, 67}, Case{HostError::NameTooLong, 64},
          Case{HostError::NoDevice, 68}, Case{HostError::IoError, 57}, Case{HostError::Other, 57},
          Case{HostError::NotReady, 71}, Case{HostError::BadMedium, 72},
          Case{HostError::WriteFault, 25}})
        EXPECT_EQ(dos::failure_for_host_error(c.kind), c.failure) << static_cast<int>(c.kind);
}

} // namespace
