// A run that keeps the text a dead run left in the work file must have said
// so, and named the message that may be cut, even when it does not reach its
// own end: killed (nothing can hold SIGKILL back) or ended by a break at
// once. Runs in a child process, set up as the program's own entry sets
// itself up, stopped when it opens the first message.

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
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using zebtest::crlf;
using zebtest::FailingFiles;
using zebtest::Op;
using zebtest::TestDrive;

const std::string kMessage1 = "zeb/mail/mail1/M_000001.MES";
const std::string kMsg = crlf({"SP K2QRS", "R:921204/0800z @:N0CALL #:1", "Short note."});
const std::string kLeftText = crlf({"SP K2QRS", "the new text a killed run left"});
// The scrolling region over all 25 rows of the pseudo-terminal again, and
// the user's own screen back (TERM=screen-256color).
const std::string kScreenGivenBack = "\033[1;25r\033[?1049l";

// The drive after a run killed in the write-back of message 1: the message
// cut to nothing, its new text in the work file, noted there when the file
// system keeps user attributes. Returns the lines a run that keeps it says.
std::string fill_after_a_killed_run(TestDrive& d) {
    d.put(kMessage1, "");
    d.put("zeb/mail/mail2/M_000002.MES", kMsg);
    d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1", "R:x @:N0CALL #:2"}));
    d.put("zeb/zebstrip.$$$", kLeftText);
    const std::string message = "\\zeb\\mail\\mail1\\M_000001.MES";
    std::string work = (d.root() / "zeb/zebstrip.$$$").string();
    if (setxattr(work.c_str(), "user.zebstrip.message", message.data(), message.size(), 0) != 0)
        return "zebstrip: the work file left by an earlier run held text; it is kept in "
               "\\zeb\\ZEBSTRIP.SAV\n";
    return "zebstrip: the work file left by an earlier run held the new text of " + message +
           "; it is kept in \\zeb\\ZEBSTRIP.SAV\nzebstrip: " + message +
           " may be cut or missing: compare it with \\zeb\\ZEBSTRIP.SAV and copy "
           "\\zeb\\ZEBSTRIP.SAV back to it if it is\n";
}

// In the child: the run, with sig raised as it opens message 1 to read it
// (0: no signal); then the report at the end, as the entry writes it.
int run_stopped_at_message_1(TestDrive& d, int sig) {
    if (chdir(d.root().c_str()) != 0)
        return 126;
    setenv("TERM", "screen-256color", 1);
    dos::install_break_handling();
    zeb::host::tell_breaks_on_standard_error();
    zeb::RunOutcome outcome;
    zeb::host::tell_earlier_work_file_when_kept(outcome, isatty(1) != 0 && isatty(2) != 0);
    int status = 0;
    {
        dos::Console console = dos::Console::on_standard_output();
        dos::HostKeyboard keyboard;
        dos::HostFiles host(d.root().string(), d.root().string());
        host.keep_notes_as("zebstrip.message");
        FailingFiles files(host, [&](const Op& op) {
            if (sig != 0 && op.kind == "open_read" && op.name == "\\zeb\\mail\\mail1\\M_000001.MES")
                std::raise(sig);
            return 0;
        });
        status = zeb::run_zebstrip("/C:N0CALL /F:LIST.TXT", console, keyboard, files, outcome);
        console.close();
    }
    for (const std::string& line : zeb::host::report_lines(outcome, false))
        std::fprintf(stderr, "%s\n", line.c_str());
    return status;
}

// Standard output and error redirected to files: the lines are in the error
// file as soon as the text is kept, once, whether the run is killed, broken
// off or ends as it should.
TEST(EarlierTextWord, ToldAtOnceWhenStandardErrorIsAFile) {
    struct Case {
        int sig;
        const char* what;
        const char* after; // what follows the lines
    };
    const Case cases[] = {
        {SIGKILL, "killed", ""},
        {SIGTERM, "broken off",
         "zebstrip: ended by a break in 10930 (SIGTERM); no message was being "
         "rewritten\n"},
        {0, "to its end", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDrive d;
        const std::string lines = fill_after_a_killed_run(d);
        auto run = zebtest::run_redirected(d, [&] { return run_stopped_at_message_1(d, c.sig); });
        EXPECT_EQ(run.err, lines + c.after);
        EXPECT_EQ(d.get("zeb/ZEBSTRIP.SAV"), kLeftText);
    }
}

// On a terminal the lines wait for the screen to be given back: a break
// that ends the run at once says them before where it broke off.
TEST(EarlierTextWord, ToldByABreakOnATerminal) {
    TestDrive d;
    std::string lines = fill_after_a_killed_run(d);
    support::PtyChild child =
        support::ForkOnPty([&] { return run_stopped_at_message_1(d, SIGINT); });
    std::string out = zebtest::drain_pty(child.master);
    int status = support::Wait(child.pid).raw;
    close(child.master);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    std::size_t back = out.rfind(kScreenGivenBack);
    ASSERT_NE(back, std::string::npos) << out;
    std::string want;
    for (char ch :
         lines + "zebstrip: ended by a break in 10930 (SIGINT); no message was being rewritten\n")
        want += ch == '\n' ? std::string("\r\n") : std::string(1, ch); // the terminal's CR LF
    EXPECT_EQ(out.substr(back + kScreenGivenBack.size()), want);
    EXPECT_EQ(d.get("zeb/ZEBSTRIP.SAV"), kLeftText);
}

} // namespace
