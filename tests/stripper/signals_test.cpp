// Break signals in and outside the write-back of a message, for a run on a
// pseudo-terminal and for one whose output goes to a file: the signal is
// raised at a chosen file operation of a run in a child process, set up as
// the program's own entry sets itself up.

#include "child_output.h"
#include "dos/breaks.h"
#include "dos/console.h"
#include "dos/host_files.h"
#include "dos/keyboard.h"
#include "failing_files.h"
#include "stripper/host/run_report.h"
#include "stripper/run.h"
#include "test_drive.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using zebtest::crlf;
using zebtest::FailingFiles;
using zebtest::Op;
using zebtest::TestDrive;

const std::string kMessage1 = "zeb/mail/mail1/M_000001.MES";
const std::string kMessage2 = "zeb/mail/mail2/M_000002.MES";
const std::string kMsg = crlf(
    {"SP K2QRS", "R:921204/0800z @:N0CALL #:1", "R:921204/0700z #:1", "Short note.", "R:late"});
const std::string kMsgStripped = crlf({"SP K2QRS", "R:921204/0700z #:1", "Short note."});
const std::string kWorkFile = "\\zeb\\zebstrip.$$$";
const std::string kTitle = "ZEBS Header Stripper Version 5.14a - 051792";
// The scrolling region over all 25 rows of the pseudo-terminal again, and
// the user's own screen back (TERM=screen-256color).
const std::string kScreenGivenBack = "\033[1;25r\033[?1049l";

enum class When {
    InWriteBack, // writing message 1 back, after its deletion
    BeforeIt,    // opening message 1 to read it
    AfterIt,     // deleting the work file once message 1 is whole again
    AtMessage2,  // opening message 2 to read it
};

// In the child: runs the program on the drive, with the signal raised when
// the run reaches the chosen file operation; returns the run's status.
int run_raising(TestDrive& d, int sig, When when) {
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core); // Ctrl-\ would leave a core file on the drive
    if (chdir(d.root().c_str()) != 0)
        return 126;
    setenv("TERM", "screen-256color", 1);
    dos::install_break_handling();
    zeb::host::tell_breaks_on_standard_error();
    int status = 0;
    {
        dos::Console console = dos::Console::on_standard_output();
        dos::HostKeyboard keyboard;
        dos::HostFiles host(d.root().string(), d.root().string());
        host.keep_notes_as("zebstrip.message");
        const std::string message = "\\zeb\\mail\\mail1\\M_000001.MES";
        const std::string message2 = "\\zeb\\mail\\mail2\\M_000002.MES";
        bool raised = false;
        FailingFiles files(host, [&](const Op& op) {
            const std::string& name = when == When::AtMessage2 ? message2 : message;
            bool at = when == When::InWriteBack ? op.kind == "write" && op.name == name
                      : when == When::AfterIt   ? op.kind == "remove" && op.name == kWorkFile
                                                : op.kind == "open_read" && op.name == name;
            if (at && !raised) {
                raised = true;
                std::raise(sig);
            }
            return 0;
        });
        zeb::RunOutcome outcome;
        status = zeb::run_zebstrip("/C:N0CALL /F:LIST.TXT", console, keyboard, files, outcome);
        console.close();
        for (const std::string& line : zeb::host::report_lines(outcome, isatty(2) != 0))
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    return status;
}

void fill(TestDrive& d) {
    d.put(kMessage1, kMsg);
    d.put(kMessage2, kMsg);
    d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1", "R:x @:N0CALL #:2"}));
}

bool canonical(int master) {
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(slave, &t);
    close(slave);
    return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
}

// A run on a pseudo-terminal: what it drew, its wait status, and whether it
// left the terminal in line mode with echo.
struct PtyRun {
    std::string out;
    int status = 0;
    bool line_mode = false;
};

PtyRun run_on_pty(TestDrive& d, int sig, When when) {
    support::PtyChild child = support::ForkOnPty([&] { return run_raising(d, sig, when); });
    PtyRun run;
    run.out = zebtest::drain_pty(child.master);
    run.status = support::Wait(child.pid).raw;
    run.line_mode = canonical(child.master);
    close(child.master);
    return run;
}

struct Case {
    int sig;
    const char* name;
};

// A break that waited for message 1 to be whole ends the run there: of the
// two lines of the list file (18 bytes each) the second was never looked at.
const std::string kEndedByTheBreak =
    "zebstrip: ended by a break after 1 message rewritten; the rest of the list file (18 of 36 "
    "bytes) was not looked at; list file LIST.TXT deleted";
const Case kSignals[] = {{SIGINT, "SIGINT"},   {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},
                         {SIGQUIT, "SIGQUIT"}, {SIGUSR1, "SIGUSR1"}, {SIGALRM, "SIGALRM"},
                         {SIGPWR, "SIGPWR"},   {SIGXCPU, "SIGXCPU"}};

// In the write-back the signal waits: the message is written back whole,
// then the run ends through its clean-up (list file and work file deleted,
// later messages not processed, exit status 0, the terminal's screen given
// back). Before it, the signal ends the program at once, by that signal,
// with the terminal given back, no message touched, and one line on
// standard error after the screen is back that says where it broke off.
TEST(Signals, OnATerminalInAndBeforeTheWriteBack) {
    for (const Case& c : kSignals) {
        for (When when : {When::InWriteBack, When::BeforeIt}) {
            bool in = when == When::InWriteBack;
            SCOPED_TRACE(std::string(c.name) + (in ? " in the write-back" : " before it"));
            TestDrive d;
            fill(d);
            const PtyRun run = run_on_pty(d, c.sig, when);
            const std::string& out = run.out;
            const int status = run.status;
            if (in) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                EXPECT_EQ(d.get(kMessage1), kMsgStripped);
                EXPECT_FALSE(d.exists("LIST.TXT"));
                EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
                EXPECT_EQ(d.get(kMessage1), kMsg);
                EXPECT_TRUE(d.exists("LIST.TXT"));
            }
            EXPECT_EQ(d.get(kMessage2), kMsg);
            std::size_t back = out.rfind(kScreenGivenBack);
            EXPECT_NE(back, std::string::npos) << out;
            if (back != std::string::npos) {
                std::string after = out.substr(back + kScreenGivenBack.size());
                EXPECT_EQ(after.find('\033'), std::string::npos)
                    << "nothing is drawn after the screen is given back";
                // The terminal turns the line's LF into CR LF.
                std::string told = std::string("zebstrip: ended by a break in 10930 (") + c.name +
                                   "); no message was being rewritten\r\n";
                EXPECT_EQ(after, in ? kEndedByTheBreak + "\r\n" : told);
            }
            EXPECT_TRUE(run.line_mode);
        }
    }
}

// A fault of the program cannot wait for the write-back: it ends the run at
// once, by the fault, with the terminal given back and one line that says
// where. In the write-back the new text stands whole in the work file (the
// next run keeps it), and the line claims nothing about the message.
TEST(Signals, AFaultEndsTheRunAtOnceWithTheTerminalGivenBack) {
    const Case faults[] = {{SIGSEGV, "SIGSEGV"},
                           {SIGBUS, "SIGBUS"},
                           {SIGABRT, "SIGABRT"},
                           {SIGFPE, "SIGFPE"},
                           {SIGILL, "SIGILL"}};
    for (const Case& c : faults) {
        for (When when : {When::InWriteBack, When::BeforeIt}) {
            bool in = when == When::InWriteBack;
            SCOPED_TRACE(std::string(c.name) + (in ? " in the write-back" : " before it"));
            TestDrive d;
            fill(d);
            const PtyRun run = run_on_pty(d, c.sig, when);
            const std::string& out = run.out;
            const int status = run.status;
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
            if (in) {
                EXPECT_EQ(d.get("zeb/zebstrip.$$$"), kMsgStripped);
            } else {
                EXPECT_EQ(d.get(kMessage1), kMsg);
            }
            EXPECT_TRUE(d.exists("LIST.TXT"));
            EXPECT_EQ(d.get(kMessage2), kMsg);
            std::size_t back = out.rfind(kScreenGivenBack);
            ASSERT_NE(back, std::string::npos) << out;
            std::string told = std::string("zebstrip: ended by a fault in ") +
                               (in ? "11200 (" : "10930 (") + c.name + ")" +
                               (in ? "" : "; no message was being rewritten") + "\r\n";
            EXPECT_EQ(out.substr(back + kScreenGivenBack.size()), told);
            EXPECT_TRUE(run.line_mode);
        }
    }
}

// With output redirected to a file, a signal that ends the program before
// the write-back still leaves what was written so far in the file, and says
// where it broke off on standard error.
TEST(Signals, RedirectedOutputIsWrittenOutByABreak) {
    for (const Case& c : kSignals) {
        SCOPED_TRACE(c.name);
        TestDrive d;
        fill(d);
        auto run =
            zebtest::run_redirected(d, [&] { return run_raising(d, c.sig, When::BeforeIt); });
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == c.sig) << run.status;
        EXPECT_EQ(run.out, kTitle + "\r\n...processing LIST.TXT");
        EXPECT_EQ(run.err, std::string("zebstrip: ended by a break in 10930 (") + c.name +
                               "); no message was being rewritten\n");
    }
}

// A break as the work file is deleted after the message is whole again
// waits too: a run ended there at once would leave a work file noted with
// that message, and the next run would report a whole message as maybe cut.
TEST(Signals, DeletingTheWorkFileAfterTheWriteBackIsNotBrokenOff) {
    for (const Case& c : kSignals) {
        SCOPED_TRACE(c.name);
        TestDrive d;
        fill(d);
        auto run = zebtest::run_redirected(d, [&] { return run_raising(d, c.sig, When::AfterIt); });
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_EQ(d.get(kMessage1), kMsgStripped);
        EXPECT_EQ(d.get(kMessage2), kMsg) << "no message after the break is processed";
        EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
        EXPECT_FALSE(d.exists("LIST.TXT"));
        EXPECT_EQ(run.err, kEndedByTheBreak + "\n") << "said also where it goes to a log";
    }
}

// Ctrl-Z in the middle of a run: the shell gets its screen, and when the run
// goes on it takes the screen again and draws the console's rows as they
// were, the cursor after the last text. (The child leads its own session,
// so the stop itself is not carried out: the run goes on at once.)
TEST(Signals, StopInTheMiddleOfARunDrawsTheScreenAgain) {
    TestDrive d;
    fill(d);
    support::PtyChild child =
        support::ForkOnPty([&] { return run_raising(d, SIGTSTP, When::AtMessage2); });
    std::string out = zebtest::drain_pty(child.master);
    int status = support::Wait(child.pid).raw;
    close(child.master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(d.get(kMessage2), kMsgStripped) << "the run went on";
    std::size_t back = out.find(kScreenGivenBack);
    ASSERT_NE(back, std::string::npos) << out;
    const std::string rewriting1 = "...rewriting  \\zeb\\mail\\mail1\\M_000001.MES";
    std::string rows = "\033[?1049h\033[1;24r\033[1;1H" + kTitle + "\033[K\033[2;1H...processing " +
                       "LIST.TXT\033[K\033[3;1H" + rewriting1 + "\033[K";
    for (int row = 4; row <= 24; ++row)
        rows += "\033[" + std::to_string(row) + ";1H\033[K";
    rows += "\033[3;1H" + rewriting1;
    EXPECT_EQ(out.substr(back + kScreenGivenBack.size(), rows.size()), rows);
}

} // namespace
