// An ending signal (SIGINT, SIGTERM, SIGUSR1, SIGALRM, a real-time one...) sent to diredit
// headless: in the middle of the save it waits for the save's end and
// leaves a whole DIRMES.OK; while the program waits for a key it ends at
// once.  Either way the exit status is 128 + the signal and standard error
// ends with one line that names the signal and what was written.  A fault
// of the program says the same line and ends by the fault.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "diredit_runner.h"

namespace fs = std::filesystem;
using namespace diredit_test;

namespace {

constexpr long kRecord = 194;

// diredit headless on a pipe the test keeps open, so that the program waits
// for more events instead of meeting the end of its input.
class LiveRun {
  public:
    LiveRun(const TempDir& dir, const Environment& env) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        out_ = dir.base() / "stdout.txt";
        err_ = dir.base() / "stderr.txt";
        support::Command command = DireditCommand(dir, env);
        command.in_fd = fds[0];
        command.out_fd = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        command.err_fd = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        pid_ = support::Start(command);
        close(command.out_fd);
        close(command.err_fd);
        close(fds[0]);
        in_ = fds[1];
    }
    ~LiveRun() {
        if (in_ >= 0)
            close(in_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            support::Wait(pid_);
        }
    }

    void Send(const std::vector<std::string>& events) {
        for (const std::string& event : events) {
            const std::string line = event + "\n";
            ASSERT_EQ(write(in_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        }
    }

    // Polls `ready` every few milliseconds for at most 30 seconds.
    static bool WaitFor(const std::function<bool()>& ready) {
        for (int i = 0; i < 3000; ++i) {
            if (ready())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool OutputHolds(const std::string& text) const {
        std::error_code ec;
        return fs::exists(out_, ec) && ReadFile(out_).find(text) != std::string::npos;
    }

    void Signal(int sig) { ASSERT_EQ(kill(pid_, sig), 0); }

    // The wait status of the program, once it has ended (a program that
    // hangs is killed after two minutes).
    int Wait() {
        close(in_);
        in_ = -1;
        reaped_ = true;
        return support::Wait(pid_).raw;
    }

    std::string Err() const { return ReadFile(err_); }

  private:
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
    int in_ = -1;
    bool reaped_ = false;
};

long SizeOf(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// DIRMES.OK as a save of the sample with no deletions writes it.
std::string WholeSave() {
    TempDir dir;
    fs::copy_file(EXAMPLE_DIRMES, dir.work() / "DIRMES.SYS");
    RunResult r = RunDiredit(dir, {"Enter", "Alt+S", "o"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return ReadFile(dir.work() / "DIRMES.OK");
}

// Starts the save of the sample (the run's WIN16_PAUSE_LWRITE_AFTER is 100)
// and waits until the 101st record's write waits for the signal.
void SaveUpToThePause(LiveRun& run, const fs::path& ok) {
    run.Send({"Enter", "Alt+S", "o"});
    ASSERT_TRUE(LiveRun::WaitFor([&] { return SizeOf(ok) == 100 * kRecord; }))
        << "the save never reached its pause; DIRMES.OK holds " << SizeOf(ok);
}

struct Case {
    int sig;
    std::string said; // "2 (Interrupt)"
};
// Every kind of ending signal: the terminal's, a supervisor's, the timers,
// the user's own and a real-time one.
const std::vector<Case> kSignals = {
    {SIGINT, "2 (Interrupt)"},
    {SIGTERM, "15 (Terminated)"},
    {SIGHUP, "1 (Hangup)"},
    {SIGQUIT, "3 (Quit)"},
    {SIGUSR1, "10 (User defined signal 1)"},
    {SIGALRM, "14 (Alarm clock)"},
    {SIGXCPU, "24 (CPU time limit exceeded)"},
    {SIGRTMIN + 2, std::to_string(SIGRTMIN + 2) + " (Real-time signal 2)"},
};

TEST(DireditEndingSignal, InTheMiddleOfTheSaveWaitsForTheWholeFile) {
    const std::string whole = WholeSave();
    ASSERT_GT(whole.size(), 200u * kRecord);
    for (const Case& c : kSignals) {
        SCOPED_TRACE(c.said);
        TempDir dir;
        fs::copy_file(EXAMPLE_DIRMES, dir.work() / "DIRMES.SYS");
        const fs::path ok = dir.work() / "DIRMES.OK";
        // The 101st record's write waits for the signal.
        LiveRun run(dir, {{"WIN16_PAUSE_LWRITE_AFTER", "100"}});
        ASSERT_NO_FATAL_FAILURE(SaveUpToThePause(run, ok));
        run.Signal(c.sig);
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
        EXPECT_TRUE(ReadFile(ok) == whole)
            << "DIRMES.OK holds " << SizeOf(ok) << " bytes of " << whole.size();
        EXPECT_EQ(LastLine(run.Err()), std::string("diredit: ended by signal ") + c.said +
                                           "; DIRMES.OK written, " + std::to_string(whole.size()) +
                                           " bytes");
    }
}

// A fault of the program (here sent to it) cannot wait for the save: the
// program ends by the fault itself, DIRMES.SYS untouched, and the one line
// says how much of DIRMES.OK was written.
TEST(DireditEndingSignal, AFaultInTheMiddleOfTheSaveSaysWhatWasWritten) {
    const Case faults[] = {{SIGSEGV, "11 (Segmentation fault)"},
                           {SIGBUS, "7 (Bus error)"},
                           {SIGABRT, "6 (Aborted)"},
                           {SIGILL, "4 (Illegal instruction)"}};
    const std::string sys = ReadFile(EXAMPLE_DIRMES);
    for (const Case& c : faults) {
        SCOPED_TRACE(c.said);
        TempDir dir;
        fs::copy_file(EXAMPLE_DIRMES, dir.work() / "DIRMES.SYS");
        const fs::path ok = dir.work() / "DIRMES.OK";
        LiveRun run(dir, {{"WIN16_PAUSE_LWRITE_AFTER", "100"}});
        ASSERT_NO_FATAL_FAILURE(SaveUpToThePause(run, ok));
        run.Signal(c.sig);
        const int status = run.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.sig);
        EXPECT_EQ(SizeOf(ok), 100 * kRecord);
        EXPECT_TRUE(ReadFile(dir.work() / "DIRMES.SYS") == sys);
        EXPECT_EQ(LastLine(run.Err()), std::string("diredit: ended by signal ") + c.said +
                                           "; DIRMES.OK written, " + std::to_string(100 * kRecord) +
                                           " bytes");
    }
}

TEST(DireditEndingSignal, WhileWaitingForAKeyEndsAtOnce) {
    for (const Case& c : kSignals) {
        SCOPED_TRACE(c.said);
        TempDir dir;
        fs::copy_file(EXAMPLE_DIRMES, dir.work() / "DIRMES.SYS");
        LiveRun run(dir, {});
        run.Send({"Enter", "Alt+B", "screen"});
        ASSERT_TRUE(LiveRun::WaitFor([&] { return run.OutputHolds("--- end of screen ---"); }));
        run.Signal(c.sig);
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
        EXPECT_FALSE(fs::exists(dir.work() / "DIRMES.OK"));
        EXPECT_EQ(LastLine(run.Err()),
                  std::string("diredit: ended by signal ") + c.said + "; nothing written");
    }
}

// An error box in the middle of the save waits for the user, with the file
// open: the program is not writing then, and a signal ends it at once; the
// line tells of the box and of the part that was written.
TEST(DireditEndingSignal, DuringAnErrorBoxOfTheSaveEndsAtOnce) {
    TempDir dir;
    fs::copy_file(EXAMPLE_DIRMES, dir.work() / "DIRMES.SYS");
    LiveRun run(dir, {{"WIN16_FAIL_LWRITE_AFTER", "5"}});
    run.Send({"Enter", "Alt+S", "o", "screen"});
    ASSERT_TRUE(LiveRun::WaitFor([&] { return run.OutputHolds("Error de escritura"); }));
    run.Signal(SIGTERM);
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const fs::path ok = dir.work() / "DIRMES.OK";
    EXPECT_EQ(SizeOf(ok), 5 * kRecord);
    const std::string last = LastLine(run.Err());
    const std::string begins = "diredit: ended by signal 15 (Terminated); Error de escritura";
    EXPECT_EQ(last.rfind(begins, 0), 0u) << last;
    const std::string ends = "; DIRMES.OK written, " + std::to_string(5 * kRecord) + " bytes";
    ASSERT_GE(last.size(), ends.size()) << last;
    EXPECT_EQ(last.substr(last.size() - ends.size()), ends) << last;
}

} // namespace
