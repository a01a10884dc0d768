// diredit where the host works against it, one table a fault class:
// standard handles closed, a file-size limit, its directory renamed or too
// deep for a path, links and other owners' files under DIRMES.OK, several
// spellings of one name, control bytes in what standard error shows. Every
// row checks that DIRMES.SYS and the files outside the working directory
// stay byte for byte and mode for mode as they were, and that DIRMES.OK is
// a run of whole records from the start of the expected save.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "diredit_runner.h"

namespace fs = std::filesystem;
using namespace diredit_test;

namespace {

constexpr std::size_t kRecord = 194;

const std::vector<std::string> kSave = {"Enter", "Alt+S", "o"};
// After a save whose writes fail: one Enter for every error box.
std::vector<std::string> SaveThenEnters(int enters) {
    std::vector<std::string> events = kSave;
    events.insert(events.end(), static_cast<std::size_t>(enters), "Enter");
    return events;
}

std::string Sample() {
    return ReadFile(EXAMPLE_DIRMES);
}

unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What must not change: DIRMES.SYS and every file of a directory outside
// the program's, by bytes and mode.
class Untouched {
  public:
    explicit Untouched(std::vector<fs::path> files) {
        for (const fs::path& f : files)
            before_[f] = Look(f);
    }
    void Check() const {
        for (const auto& [path, look] : before_)
            EXPECT_TRUE(Look(path) == look) << path << " changed";
    }

  private:
    static std::pair<std::string, unsigned> Look(const fs::path& path) {
        return {support::ReadFileOrEmpty(path), ModeOf(path)};
    }
    std::map<fs::path, std::pair<std::string, unsigned>> before_;
};

void ExpectWholeRecordPrefix(const std::string& ok, const std::string& save) {
    EXPECT_EQ(ok.size() % kRecord, 0u) << "DIRMES.OK holds " << ok.size() << " bytes";
    EXPECT_LE(ok.size(), save.size());
    EXPECT_TRUE(save.compare(0, ok.size(), ok) == 0) << "DIRMES.OK is not the save's start";
}

// A headless session on a pipe that the test feeds while it changes the
// host under the program; standard output and error go to files.
class Session {
  public:
    explicit Session(support::Command command, const fs::path& files_in) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        out_ = files_in / "stdout.txt";
        err_ = files_in / "stderr.txt";
        command.in_fd = fds[0];
        command.out_fd = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        command.err_fd = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        pid_ = support::Start(command);
        close(command.out_fd);
        close(command.err_fd);
        close(fds[0]);
        in_ = fds[1];
    }
    ~Session() {
        if (in_ >= 0)
            close(in_);
        if (!reaped_)
            support::Wait(pid_);
    }
    // Events after the one that ends the program find no reader: they are
    // lost, as a user's last keys are.
    void Send(const std::vector<std::string>& events) {
        std::signal(SIGPIPE, SIG_IGN);
        for (const std::string& e : events) {
            const std::string line = e + "\n";
            if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                return;
        }
    }
    // Asks for the screen and waits until the program has printed it: every
    // event before it has been handled.
    bool Settled() {
        Send({"screen"});
        ++screens_;
        for (int i = 0; i < 3000; ++i) {
            if (Count(support::ReadFileOrEmpty(out_), "--- end of screen ---") >= screens_)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    RunResult End() {
        close(in_);
        in_ = -1;
        reaped_ = true;
        support::Finished f = support::Wait(pid_);
        RunResult r;
        r.exit_code = f.exited ? f.status : -1;
        r.out = support::ReadFileOrEmpty(out_);
        r.err = support::ReadFileOrEmpty(err_);
        return r;
    }

  private:
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
            ++n;
        return n;
    }
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
    int in_ = -1;
    int screens_ = 0;
    bool reaped_ = false;
};

// Standard input, output or error closed at the start, for each way out:
// DIRMES.SYS (open for reading and writing) never takes their place, so no
// warning, screen or last word lands in it or in DIRMES.OK.
TEST(DireditHostileHost, ClosedStandardHandlesForEveryWayOut) {
    const std::string sample = Sample();
    std::string too_many; // 5100 records: refused, and held open meanwhile
    for (int i = 0; i < 17; ++i)
        too_many += sample;
    struct Way {
        const char* name;
        bool too_many;
        std::vector<std::string> events;
        Environment env;
        int exit_code;
        std::size_t ok_records; // of the whole save; 0: no DIRMES.OK
    };
    std::vector<std::string> box_up = kSave;
    for (const char* e : {"screen", "junk", "Enter", "screen", "junk"})
        box_up.push_back(e);
    box_up.insert(box_up.end(), 300, "Enter");
    const Way ways[] = {
        {"OK", false, {"Enter", "screen", "Alt+S", "o"}, {}, 0, 300},
        {"NO GRABAR", false, {"Enter", "screen", "Alt+S", "g"}, {}, 0, 0},
        {"a line the headless display cannot read, then the end",
         false,
         {"junk", "screen"},
         {},
         3,
         0},
        {"a screen and a bad line while the save's error box is up",
         false,
         box_up,
         {{"WIN16_FAIL_LWRITE_AFTER", "5"}},
         1,
         5},
        {"too many records: a bad line and a screen at the box, then the end",
         true,
         {"junk", "screen", "Enter"},
         {},
         3,
         0},
    };
    for (int closed : {0, 1, 2}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + ", descriptor " + std::to_string(closed) +
                         " closed");
            TempDir dir;
            const fs::path sys = dir.work() / "DIRMES.SYS";
            if (way.too_many)
                WriteFile(sys, too_many);
            else
                fs::copy_file(EXAMPLE_DIRMES, sys);
            Untouched untouched({sys});
            support::Command command = DireditCommand(dir, way.env);
            for (const std::string& e : way.events)
                command.input += e + "\n";
            (closed == 0   ? command.in
             : closed == 1 ? command.out
                           : command.err) = support::Handle::Closed;
            support::Finished f = support::Run(command);
            ASSERT_TRUE(f.exited) << "ended by signal " << (f.raw & 0x7f);
            // Without standard input there are no events: the input ends first.
            EXPECT_EQ(f.status, closed == 0 ? 3 : way.exit_code) << f.err;
            untouched.Check();
            const std::string ok = support::ReadFileOrEmpty(dir.work() / "DIRMES.OK");
            ExpectWholeRecordPrefix(ok, sample);
            EXPECT_EQ(ok.size(), closed == 0 ? 0 : way.ok_records * kRecord);
            EXPECT_EQ(fs::exists(dir.work() / "DIRMES.OK"), closed != 0 && way.ok_records > 0);
        }
    }
}

// A file-size limit anywhere in the save: each write over it is a failed
// write (the save's error box, exit code 1), never the end of the program;
// DIRMES.OK holds the records that fit, whole.
TEST(DireditHostileHost, AFileSizeLimitInsideTheSave) {
    const std::string sample = Sample();
    for (rlim_t limit : {rlim_t{0}, rlim_t{100}, rlim_t{194}, rlim_t{1024}, rlim_t{1165},
                         rlim_t{20000}, rlim_t{58199}}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        TempDir dir;
        const fs::path sys = dir.work() / "DIRMES.SYS";
        fs::copy_file(EXAMPLE_DIRMES, sys);
        Untouched untouched({sys});
        support::Command command = DireditCommand(dir, {});
        for (const std::string& e : SaveThenEnters(300))
            command.input += e + "\n";
        command.soft_limits = {{RLIMIT_FSIZE, limit}};
        support::Finished f = support::Run(command);
        ASSERT_TRUE(f.exited) << "ended by signal " << (f.raw & 0x7f);
        EXPECT_EQ(f.status, 1) << f.err;
        untouched.Check();
        const std::string ok = support::ReadFile(dir.work() / "DIRMES.OK");
        ExpectWholeRecordPrefix(ok, sample);
        EXPECT_EQ(ok.size(), limit / kRecord * kRecord);
        // Standard error is a file here, under the same limit.
        if (limit >= 1024) {
            EXPECT_NE(LastLine(f.err).find("Error de escritura en DIRMES.ok"), std::string::npos)
                << f.err;
        }
    }
}

// The working directory renamed or moved during the session: the save goes
// into the directory the program started in, under its new name. DIRMES.OK
// hard-linked to DIRMES.SYS stays refused (string 7), and a new DIRMES.OK
// takes DIRMES.SYS's bits. A file renamed over DIRMES.SYS meanwhile, with
// DIRMES.OK a second name of it, is not written through that name either.
TEST(DireditHostileHost, DirectoryRenamedOrFileReplacedDuringTheSession) {
    const std::string sample = Sample();
    const std::string fresh = sample.substr(0, 10 * kRecord);
    enum class Change { Renamed, Moved, SysReplaced };
    struct Case {
        const char* name;
        Change change;
        bool ok_is_link_to_sys;
        int exit_code;
        bool saved;
    };
    const Case cases[] = {
        {"renamed, DIRMES.OK a link to DIRMES.SYS", Change::Renamed, true, 1, false},
        {"moved, DIRMES.OK a link to DIRMES.SYS", Change::Moved, true, 1, false},
        {"renamed, no DIRMES.OK", Change::Renamed, false, 0, true},
        {"moved, no DIRMES.OK", Change::Moved, false, 0, true},
        {"DIRMES.SYS replaced, DIRMES.OK a link to the new one", Change::SysReplaced, false, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::copy_file(EXAMPLE_DIRMES, dir.work() / "DIRMES.SYS");
        fs::permissions(dir.work() / "DIRMES.SYS", fs::perms(0600));
        if (c.ok_is_link_to_sys)
            fs::create_hard_link(dir.work() / "DIRMES.SYS", dir.work() / "DIRMES.OK");
        fs::create_directory(dir.base() / "elsewhere");
        const fs::path now = c.change == Change::Renamed ? dir.base() / "work.old"
                             : c.change == Change::Moved ? dir.base() / "elsewhere" / "bbs"
                                                         : dir.work();
        Session session(DireditCommand(dir, {}), dir.base());
        session.Send({"Enter"});
        ASSERT_TRUE(session.Settled());
        if (c.change == Change::SysReplaced) {
            WriteFile(dir.work() / "new.sys", fresh);
            fs::create_hard_link(dir.work() / "new.sys", dir.work() / "DIRMES.OK");
            fs::rename(dir.work() / "new.sys", dir.work() / "DIRMES.SYS");
        } else {
            fs::rename(dir.work(), now);
        }
        Untouched untouched({now / "DIRMES.SYS"});
        session.Send({"Alt+S", "o", "Enter"});
        RunResult r = session.End();
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        untouched.Check();
        EXPECT_EQ(ReadFile(now / "DIRMES.SYS"), c.change == Change::SysReplaced ? fresh : sample);
        if (c.saved) {
            EXPECT_TRUE(ReadFile(now / "DIRMES.OK") == sample);
            EXPECT_EQ(ModeOf(now / "DIRMES.OK"), 0600u);
            EXPECT_EQ(fs::hard_link_count(now / "DIRMES.OK"), 1u);
        } else {
            EXPECT_NE(LastLine(r.err).find("No puedo abrir un fichero de escritura"),
                      std::string::npos)
                << r.err;
        }
        if (c.change != Change::SysReplaced) {
            EXPECT_FALSE(fs::exists(dir.work())) << "a directory was made at the old name";
        }
    }
}

// A directory deeper than any host path can name: the program started
// there finds and writes its files by the directory it holds.
TEST(DireditHostileHost, WorkingDirectoryBeyondTheLongestPath) {
    const std::string sample = Sample();
    for (bool ok_is_link_to_sys : {false, true}) {
        SCOPED_TRACE(ok_is_link_to_sys ? "DIRMES.OK a link to DIRMES.SYS" : "no DIRMES.OK");
        TempDir dir;
        int deep = open(dir.base().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(deep, 0);
        const std::string part(200, 'd');
        std::size_t length = dir.base().string().size();
        while (length <= PATH_MAX + 200) {
            ASSERT_EQ(mkdirat(deep, part.c_str(), 0755), 0);
            int next = openat(deep, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(next, 0);
            close(deep);
            deep = next;
            length += part.size() + 1;
        }
        // The files are put there and read back through the descriptor.
        auto at = [&](const char* name) {
            return "/proc/self/fd/" + std::to_string(deep) + "/" + name;
        };
        WriteFile(at("DIRMES.SYS"), sample);
        chmod(at("DIRMES.SYS").c_str(), 0600);
        if (ok_is_link_to_sys)
            fs::create_hard_link(at("DIRMES.SYS"), at("DIRMES.OK"));
        support::Command command = DireditCommand(dir, {});
        command.working_directory.clear();
        command.working_directory_fd = deep;
        for (const char* e : {"Enter", "Alt+S", "o", "Enter"})
            command.input += std::string(e) + "\n";
        support::Finished f = support::Run(command);
        EXPECT_EQ(f.status, ok_is_link_to_sys ? 1 : 0) << f.err;
        EXPECT_TRUE(ReadFile(at("DIRMES.SYS")) == sample);
        EXPECT_EQ(ModeOf(at("DIRMES.SYS")), 0600u);
        if (!ok_is_link_to_sys) {
            EXPECT_TRUE(ReadFile(at("DIRMES.OK")) == sample);
            EXPECT_EQ(ModeOf(at("DIRMES.OK")), 0600u);
        } else {
            EXPECT_NE(LastLine(f.err).find("No puedo abrir un fichero de escritura"),
                      std::string::npos)
                << f.err;
        }
        close(deep);
    }
}

// What may stand under the name DIRMES.OK: a second name of a file outside
// (a hard link), a symbolic link, another account's file. Nothing written
// reaches another name or another account: DIRMES.OK is then a new file of
// ours, or refused where it is a link.
TEST(DireditHostileHost, LinksAndOtherOwnersFilesUnderDirmesOk) {
    const std::string sample = Sample();
    enum class Under { HardLinkOutside, LinkOutside, LinkNowhere, OtherOwner };
    struct Case {
        const char* name;
        Under under;
        int exit_code;
    };
    const Case cases[] = {
        {"a hard link to a file outside", Under::HardLinkOutside, 0},
        {"a symbolic link to a file outside", Under::LinkOutside, 1},
        {"a symbolic link to nothing", Under::LinkNowhere, 1},
        {"another account's file", Under::OtherOwner, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.under == Under::OtherOwner && geteuid() != 0) {
            std::printf("skipped: only root can give a file to another account\n");
            continue;
        }
        TempDir dir;
        const fs::path sys = dir.work() / "DIRMES.SYS";
        const fs::path ok = dir.work() / "DIRMES.OK";
        const fs::path outside = dir.base() / "outside.log";
        fs::copy_file(EXAMPLE_DIRMES, sys);
        WriteFile(outside, "the other file's own text\n");
        chmod(outside.c_str(), 0644);
        int held = -1;
        switch (c.under) {
        case Under::HardLinkOutside:
            fs::create_hard_link(outside, ok);
            break;
        case Under::LinkOutside:
            fs::create_symlink(outside, ok);
            break;
        case Under::LinkNowhere:
            fs::create_symlink(dir.base() / "absent", ok);
            break;
        case Under::OtherOwner:
            WriteFile(ok, "");
            chmod(ok.c_str(), 0666);
            ASSERT_EQ(chown(ok.c_str(), 4321, 8765), 0);
            held = open(ok.c_str(), O_RDONLY | O_CLOEXEC); // as its owner could hold it
            break;
        }
        Untouched untouched({sys, outside});
        RunResult r = RunDiredit(dir, {"Enter", "Alt+S", "o", "Enter"});
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        untouched.Check();
        EXPECT_FALSE(fs::exists(dir.base() / "absent"));
        if (c.exit_code == 0) {
            EXPECT_TRUE(ReadFile(ok) == sample);
            struct stat st {};
            ASSERT_EQ(lstat(ok.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_nlink, 1u);
            EXPECT_EQ(st.st_uid, geteuid());
        } else {
            EXPECT_TRUE(fs::is_symlink(ok));
            EXPECT_NE(LastLine(r.err).find("No puedo abrir un fichero de escritura"),
                      std::string::npos)
                << r.err;
        }
        if (held >= 0) {
            char byte = 0;
            EXPECT_EQ(read(held, &byte, 1), 0) << "the save reached the other account's file";
            close(held);
        }
    }
}

// Several host spellings of one name: the exact spelling when it is there,
// else the first in byte order; the other spellings are left as they are.
TEST(DireditHostileHost, SeveralSpellingsOfOneName) {
    const std::string sample = Sample();
    const std::string other = sample.substr(0, 3 * kRecord);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // besides DIRMES.SYS
        std::string loaded_count;                               // the count box's text
        std::string written;                                    // the spelling saved to
    };
    const Case cases[] = {
        {"two spellings of DIRMES.SYS", {{"dirmes.sys", other}}, "300 mensajes", "DIRMES.OK"},
        {"two spellings of DIRMES.OK, neither exact",
         {{"dirmes.ok", "lower"}, {"Dirmes.Ok", "mixed"}},
         "300 mensajes",
         "Dirmes.Ok"},
        {"the exact spelling of DIRMES.OK among others",
         {{"dirmes.ok", "lower"}, {"DIRMES.OK", "upper"}},
         "300 mensajes",
         "DIRMES.OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::copy_file(EXAMPLE_DIRMES, dir.work() / "DIRMES.SYS");
        std::vector<fs::path> guarded = {dir.work() / "DIRMES.SYS"};
        for (const auto& [name, bytes] : c.files) {
            WriteFile(dir.work() / name, bytes);
            if (name != c.written)
                guarded.push_back(dir.work() / name);
        }
        Untouched untouched(guarded);
        RunResult r = RunDiredit(dir, {"screen", "Enter", "Alt+S", "o"});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_NE(r.out.find(c.loaded_count), std::string::npos) << r.out;
        untouched.Check();
        EXPECT_TRUE(ReadFile(dir.work() / c.written) == sample);
    }
}

// Every control byte in the name of the directory the last word names:
// standard error shows it escaped, on one line.
TEST(DireditHostileHost, ControlBytesInTheLastWordAreShownEscaped) {
    std::vector<int> controls = {0x7F};
    for (int byte = 1; byte < 0x20; ++byte)
        controls.push_back(byte);
    for (int byte : controls) {
        SCOPED_TRACE(byte);
        TempDir dir;
        const fs::path odd = dir.base() / (std::string("bbs") + static_cast<char>(byte) + "x");
        fs::create_directory(odd);
        support::Command command = DireditCommand(dir, {});
        command.working_directory = odd;
        command.input = "Enter\nEnter\n";
        support::Finished f = support::Run(command);
        EXPECT_EQ(f.status, 1) << f.err;
        char escaped[16];
        std::snprintf(escaped, sizeof escaped, "bbs\\x%02xx", byte);
        EXPECT_NE(f.err.find(escaped), std::string::npos) << f.err;
        std::string err = f.err;
        ASSERT_FALSE(err.empty());
        err.pop_back(); // the line end
        for (char ch : err)
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << f.err;
    }
}

} // namespace
