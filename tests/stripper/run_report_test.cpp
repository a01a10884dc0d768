// The report on standard error: one plain-English line per failure, kept
// text or kept work file, after the console is gone; standard output stays
// exactly the screen's text; the meanings are those of the manual page.

#include "child_output.h"
#include "dos/host_files.h"
#include "failing_files.h"
#include "stripper/host/failure_meanings.h"
#include "stripper/host/run_report.h"
#include "test_drive.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using zebtest::crlf;
using zebtest::failure_line;
using zebtest::run_binary;
using zebtest::TestDrive;

// Unlike the title in the tests of the program, this one includes its line end, so the processing
// text can follow directly.
const std::string kTitle = "ZEBS Header Stripper Version 5.14a - 051792\r\n";
// A rewrite turns this into h, R:2, b, so a changed text shows that the message was processed.
const std::string kMessage = crlf({"h", "R:1", "R:2", "b"});

TEST(RunReport, EachFailureClassGivesOneLineOnStandardErrorAndTheScreenTextOnStandardOutput) {
    // One run of the program with everything it must print. The two output streams are compared
    // whole, so an extra line on either of them fails the case.
    struct Case {
        std::string what;
        std::vector<std::string> args;
        std::string list; // list file L.TXT; none when empty
        std::function<void(TestDrive&)> prepare;
        std::string out;
        std::string err;
    };
    const std::string processing = kTitle + "...processing L.TXT";
    // The byte counts follow from the list lines: "R:x @:N0CALL #:2" has 16 characters and two for
    // the line end, which makes 18, and the seven-digit number makes 24. The failure column is 20
    // because "...processing L.TXT" has 19 characters. The last case uses a lone Ctrl-Z as its
    // list, since an empty string here means that no list file is made.
    const Case cases[] = {
        {"missing message",
         {"/C:N0CALL", "/F:L.TXT"},
         crlf({"R:x @:N0CALL #:2"}),
         [](TestDrive&) {},
         processing + failure_line(20, 53, 10930),
         "zebstrip: failure 53 at 10930 (file not found): \\zeb\\mail\\mail2\\M_000002.MES\n"
         "zebstrip: ended by failure 53 at 10930 after 0 messages rewritten; nothing of the list "
         "file (18 bytes) was left to look at; list file L.TXT deleted\n"},
        {"read-only message",
         {"/C:N0CALL", "/F:L.TXT"},
         crlf({"R:x @:N0CALL #:1"}),
         [](TestDrive& d) {
             d.put("zeb/mail/mail1/M_000001.MES", kMessage);
             chmod((d.root() / "zeb/mail/mail1/M_000001.MES").c_str(), 0444);
         },
         processing + failure_line(20, 75, 11110),
         "zebstrip: failure 75 at 11110 (access refused: a read-only file): "
         "\\zeb\\mail\\mail1\\M_000001.MES\n"
         "zebstrip: ended by failure 75 at 11110 after 0 messages rewritten; nothing of the list "
         "file (18 bytes) was left to look at; list file L.TXT deleted\n"},
        {"missing list file",
         {"/C:N0CALL", "/F:\\NOLIST.TXT"},
         "",
         [](TestDrive&) {},
         kTitle + "...processing \\NOLIST.TXT",
         "zebstrip: failure 53 at 10340 (file not found): list file \\NOLIST.TXT\n"},
        {"bad message number",
         {"/C:N0CALL", "/F:L.TXT"},
         crlf({"R:x @:N0CALL #:1234567"}),
         [](TestDrive&) {},
         processing + failure_line(20, 64, 10930),
         "zebstrip: failure 64 at 10930 (bad file name): \\zeb\\mail\\mail7\\M_1234567.MES\n"
         "zebstrip: ended by failure 64 at 10930 after 0 messages rewritten; nothing of the list "
         "file (24 bytes) was left to look at; list file L.TXT deleted\n"},
        {"no blank after the callsign",
         {"/F:L.TXT", "/C:N0CALL"},
         crlf({"R:x @:N0CALL #:1"}),
         [](TestDrive&) {},
         failure_line(1, 5, 10250),
         "zebstrip: failure 5 at 10250 (no blank after the /C: callsign on the command line): "
         "see zebstrip --help\n"},
        {"read-only list file",
         {"/C:N0CALL", "/F:L.TXT"},
         crlf({"R:x @:N0CALL #:1"}),
         [](TestDrive& d) {
             d.put("zeb/mail/mail1/M_000001.MES", kMessage);
             // The list file can still be read, so the message is rewritten as usual and just the
             // deletion at the end is refused. That failure goes to standard error alone; the
             // screen shows nothing of it.
             chmod((d.root() / "L.TXT").c_str(), 0444);
         },
         processing + "\r\n...rewriting  \\zeb\\mail\\mail1\\M_000001.MES",
         "zebstrip: failure 75 at 11260 (access refused: a read-only file): "
         "list file L.TXT not deleted\n"},
        {"clean run",
         {"/C:N0CALL", "/F:L.TXT"},
         crlf({"R:x @:N0CALL #:1", "R:x @:OTHER #:2"}),
         [](TestDrive& d) { d.put("zeb/mail/mail1/M_000001.MES", kMessage); },
         processing + "\r\n...rewriting  \\zeb\\mail\\mail1\\M_000001.MES",
         ""},
        {"clean run, empty list",
         {"/C:N0CALL", "/F:L.TXT"},
         "\x1a",
         [](TestDrive&) {},
         processing,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDrive d;
        // Because mail2 exists, asking for message 2 gives failure 53 for the file, not a failure
        // for its directory.
        d.put("zeb/mail/mail2/M_000012.MES", kMessage); // the mail tree, never named
        if (!c.list.empty())
            d.put("L.TXT", c.list);
        // Runs after the list file has been written, because one of the cases changes the
        // permissions of L.TXT.
        c.prepare(d);
        auto r = run_binary(d, c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// A message whose lines end in LF only is one line by the text-line rules:
// it is rewritten as always, and the report says so, whoever reads it.
TEST(RunReport, AMessageWithLfOnlyLineEndsIsNamed) {
    struct Case {
        std::string what;
        std::string text;
        bool named;
    };
    using namespace std::string_literals;
    // A text is named when it holds an LF and no CR before the Ctrl-Z that ends the data. One CR
    // anywhere in that part is enough to keep it out of the report, even at the very end or after
    // an LF. A text without an LF is not named either. The NUL case needs the s suffix, because a
    // plain literal would be cut at the NUL.
    const Case cases[] = {
        {"LF line ends", "h\nR:1\nR:2\nb\n", true},
        {"no line end after the last", "h\nb", true},
        {"a NUL among them", "h\n\0b\n"s, true},
        {"a CR after the Ctrl-Z that ends the data", "h\nb\n\x1a\r\n", true},
        {"CR LF line ends", "h\r\nR:1\r\nb\r\n", false},
        {"one CR at the end", "h\nb\r", false},
        {"a CR right after an LF", "h\n\rb", false},
        {"one line, no LF", "h", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDrive d;
        d.put("zeb/mail/mail1/M_000001.MES", c.text);
        // A normal message after the odd one shows that the notice does not stop the run, and that
        // it is not given for CR LF text.
        d.put("zeb/mail/mail2/M_000002.MES", kMessage);
        d.put("L.TXT", crlf({"R:x @:N0CALL #:1", "R:x @:N0CALL #:2"}));
        auto r = run_binary(d, {"/C:N0CALL", "/F:L.TXT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.named ? "zebstrip: the lines of \\zeb\\mail\\mail1\\M_000001.MES end in "
                                   "LF only, so nothing was cut and line ends were added\n"
                                 : "");
        EXPECT_EQ(d.get("zeb/mail/mail2/M_000002.MES"), crlf({"h", "R:2", "b"}));
    }
    // The text itself is handled as it always was.
    TestDrive d;
    d.put("zeb/mail/mail1/M_000001.MES", "a\nb\n");
    d.put("L.TXT", crlf({"R:x @:N0CALL #:1"}));
    run_binary(d, {"/C:N0CALL", "/F:L.TXT"});
    // An LF does not end a line, so the whole of "a\nb\n" is read as one line. It is written back
    // with a CR LF of its own, and a second CR LF follows.
    EXPECT_EQ(d.get("zeb/mail/mail1/M_000001.MES"), "a\nb\n\r\n\r\n");
}

// DOS has one number for a refused access; the report names the refusal
// the host met, while the screen shows the number as it always did.
TEST(RunReport, ARefusedAccessNamesWhatTheHostMet) {
    const std::string message = "zeb/mail/mail1/M_000001.MES";
    // A run in which the message cannot be opened or replaced. The number is 75 in all of these
    // cases; what differs is the statement and the words that name the refusal.
    struct Case {
        std::string what;
        std::function<void(TestDrive&)> prepare;
        bool as_another_user; // root is refused nothing by permission bits
        unsigned statement;
        std::string refusal;
    };
    const Case cases[] = {
        {"read-only message", [&](TestDrive& d) { chmod((d.root() / message).c_str(), 0444); },
         false, 11110, "a read-only file"},
        {"message that is a symbolic link",
         [&](TestDrive& d) {
             // The link points to a real message beside it, so the refusal is due to the link
             // itself and not to a missing target.
             d.put("zeb/mail/mail1/OTHER.MES", kMessage);
             std::filesystem::remove(d.root() / message);
             std::filesystem::create_symlink("OTHER.MES", d.root() / message);
         },
         false, 10930, "a symbolic link"},
        {"message that is a directory",
         [&](TestDrive& d) {
             std::filesystem::remove(d.root() / message);
             std::filesystem::create_directory(d.root() / message);
         },
         false, 10930, "a directory"},
        {"mail directory that refuses deleting",
         [&](TestDrive& d) {
             // Everything open to the other user but the mail directory.
             for (const char* dir : {"", "zeb", "zeb/mail"})
                 chmod((d.root() / dir).c_str(), 0777);
             // The other user may enter and read mail1 but not remove or create entries in it. The
             // message can therefore still be opened at 10930, and the refusal comes later, at
             // 11110. The directories above it are open, so that the work file in zeb can be made.
             chmod((d.root() / "zeb/mail/mail1").c_str(), 0755);
             // The other user must be able to read the list file, or the run would end before it
             // reached the message.
             chmod((d.root() / "L.TXT").c_str(), 0666);
         },
         true, 11110, "no permission"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDrive d;
        d.put(message, kMessage);
        d.put("L.TXT", crlf({"R:x @:N0CALL #:1"}));
        c.prepare(d);
        auto before = d.get(message);
        std::string out, err;
        if (c.as_another_user) {
            // Permission bits do not hold root back, so this case needs another user, and changing
            // to one needs root. Under an ordinary user the case is passed over without a check.
            if (geteuid() != 0)
                continue; // only root can start a run as another user
            auto run = zebtest::run_redirected(d, [&] {
                // The group has to change before the user: once root is given up, setgid would be
                // refused. The results 126 and 127 keep a failed set-up apart from a failed start
                // of the program.
                if (chdir(d.root().c_str()) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                    return 126;
                // This case starts the program itself instead of going through run_binary, so it
                // has to name the drive directory in the environment.
                setenv("ZEBSTRIP_DRIVE", d.root().c_str(), 1);
                execl(ZEBSTRIP_EXE, ZEBSTRIP_EXE, "/C:N0CALL", "/F:L.TXT", nullptr);
                return 127;
            });
            EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
            out = run.out;
            err = run.err;
        } else {
            auto r = run_binary(d, {"/C:N0CALL", "/F:L.TXT"});
            EXPECT_EQ(r.status, 0);
            out = r.out;
            err = r.err;
        }
        EXPECT_EQ(out, kTitle + "...processing L.TXT" + failure_line(20, 75, c.statement))
            << "the screen as before";
        // Compares just the first line, the one with the refusal. A second line about the
        // cut-short scan follows it and has a test of its own.
        EXPECT_EQ(err.substr(0, err.find('\n')),
                  "zebstrip: failure 75 at " + std::to_string(c.statement) +
                      " (access refused: " + c.refusal + "): \\zeb\\mail\\mail1\\M_000001.MES")
            << err;
        // In the two cases at 11110 the message is still a plain file whose bytes can be compared.
        // In the cases at 10930 it has been replaced by a link or a directory.
        if (c.statement == 11110) {
            EXPECT_EQ(d.get(message), before);
        }
    }
}

// A failure that ends the scan of the list file says so in one more line,
// also where standard error is a log: how many messages were rewritten,
// how much of the list file was never looked at (from the list channel's
// place and the length it was opened with), and whether it is gone.
TEST(RunReport, AFailureThatEndsTheScanTellsWhatOfTheListWasNeverLookedAt) {
    const std::string one = "R:x @:N0CALL #:1\r\n"; // 18 bytes each
    const std::string three = "R:x @:N0CALL #:3\r\n";
    const std::string missing = "R:x @:N0CALL #:2\r\n";
    // Lines of 1002 bytes that do not start with R: and so select nothing; they make the part left
    // over easy to tell from the rest.
    const std::string filler = std::string(1000, 'x') + "\r\n";
    struct Case {
        std::string what;
        std::string list;
        bool list_read_only;
        std::string ended; // the last line of standard error
    };
    // The line that fails counts as looked at. In the first case the list has 18 + 18 + 1002 +
    // 1002 + 18 = 2058 bytes and the scan stops after 36, which leaves 2022. In the second it
    // stops after 54 of 1056, which leaves 1002. In the third it stops at the end of the 36 bytes,
    // so the wording changes to nothing left.
    const Case cases[] = {
        {"in mid-list, after one message", one + missing + filler + filler + one, false,
         "zebstrip: ended by failure 53 at 10930 after 1 message rewritten; the rest of the list "
         "file (2022 of 2058 bytes) was not looked at; list file \\LIST.TXT deleted"},
        {"after two messages, list file read-only", one + three + missing + filler, true,
         "zebstrip: ended by failure 53 at 10930 after 2 messages rewritten; the rest of the list "
         "file (1002 of 1056 bytes) was not looked at; list file \\LIST.TXT not deleted"},
        {"on the last line", one + missing, false,
         "zebstrip: ended by failure 53 at 10930 after 1 message rewritten; nothing of the list "
         "file (36 bytes) was left to look at; list file \\LIST.TXT deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDrive d;
        d.put("zeb/mail/mail1/M_000001.MES", kMessage);
        d.put("zeb/mail/mail3/M_000003.MES", kMessage);
        d.put("zeb/mail/mail2/M_000012.MES", kMessage); // mail2 is there, message 2 not
        d.put("LIST.TXT", c.list);
        if (c.list_read_only)
            chmod((d.root() / "LIST.TXT").c_str(), 0444);
        auto r = run_binary(d, {"/C:N0CALL", "/F:\\LIST.TXT"});
        EXPECT_EQ(r.status, 0);
        // Has to stop the test on empty output, because the next line subtracts 2 from the size,
        // which would wrap around at zero.
        ASSERT_FALSE(r.err.empty());
        // Starting the search two from the end steps over the final line end and finds the one
        // before the last line. If there is just one line, rfind gives npos, and adding 1 makes
        // that 0, the start of the text.
        std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
        EXPECT_EQ(last, c.ended + "\n") << r.err;
        // The list file is still there exactly when it was read-only, which must agree with the
        // words "deleted" or "not deleted" in the report.
        EXPECT_EQ(d.exists("LIST.TXT"), c.list_read_only);
        EXPECT_EQ(d.get("zeb/mail/mail1/M_000001.MES"), crlf({"h", "R:2", "b"}));
    }
}

// A failure in the clean-up after the scan was cut short is told on its own;
// the line on the scan still names the failure that ended it. One after a
// whole scan leaves the summary for the terminal.
TEST(RunReport, AFailureInTheCleanUpLeavesTheLineOnTheScanAsItWas) {
    for (bool scan_cut_short : {true, false}) {
        SCOPED_TRACE(scan_cut_short ? "scan cut short" : "whole scan");
        TestDrive d;
        d.put("zeb/mail/mail1/M_000001.MES", kMessage);
        // Message 2 is either missing, with another file to keep mail2 in place, or present. That
        // alone decides whether the scan is cut short.
        d.put(scan_cut_short ? "zeb/mail/mail2/M_000012.MES" : "zeb/mail/mail2/M_000002.MES",
              kMessage);
        // The list has 18 + 18 + 7 = 43 bytes. A failure on the second line leaves the 7 bytes of
        // "other" and its line end.
        d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1", "R:x @:N0CALL #:2", "other"}));
        dos::HostFiles host(d.root().string(), d.root().string());
        bool failed = false; // the write-out at 11250 fails once, as a full disk's does
        // The wrapper asks this function before an operation: 0 lets it through to the host files,
        // and another value is the failure number to raise. Just the first write-out fails, so the
        // rest of the clean-up can go on and delete the list file.
        zebtest::FailingFiles files(host, [&](const zebtest::Op& op) {
            if (op.kind != "write_out" || failed)
                return 0;
            failed = true;
            return 61;
        });
        auto r = zebtest::run_in_process(d, "/C:N0CALL /F:\\LIST.TXT", &files);
        std::vector<std::string> want;
        if (scan_cut_short)
            want.push_back("zebstrip: failure 53 at 10930 (file not found): "
                           "\\zeb\\mail\\mail2\\M_000002.MES");
        // Failures stand in the order they happened, and the line on the scan comes after all of
        // them. It still names 53 as its cause, not the later 61.
        want.push_back("zebstrip: failure 61 at 11250 (disk full): closing and writing out the "
                       "files at the end of the run");
        if (scan_cut_short)
            want.push_back("zebstrip: ended by failure 53 at 10930 after 1 message rewritten; the "
                           "rest of the list file (7 of 43 bytes) was not looked at; list file "
                           "\\LIST.TXT deleted");
        EXPECT_EQ(zeb::host::report_lines(r.outcome, false), want);
        // The summary is added for a terminal and just after a whole scan, even though the
        // clean-up had a failure. After a cut-short scan the terminal gets the same lines as a
        // script.
        if (!scan_cut_short)
            want.push_back("zebstrip: 2 messages rewritten, list file \\LIST.TXT deleted");
        EXPECT_EQ(zeb::host::report_lines(r.outcome, true), want);
        EXPECT_FALSE(d.exists("LIST.TXT"));
    }
}

// Outcomes the black-box runs cannot easily make: a text kept because it
// could not go back, a work file kept from a dead run, a break, and the
// one-line summary a terminal gets.
TEST(RunReport, KeptTextsBreaksAndTheSummary) {
    // The base for most outcomes below: a whole scan with ten messages rewritten and the list file
    // deleted. The others copy it and change just what their case is about.
    zeb::RunOutcome scanned;
    scanned.processing = true;
    scanned.list_file = "\\LIST.TXT";
    scanned.list_file_deleted = true;
    scanned.messages_rewritten = 10;

    zeb::RunOutcome kept = scanned;
    kept.messages_rewritten = 1;
    kept.failures.push_back({61, 11170, true, zeb::FileRole::MessageFile, "\\zeb\\mail\\M.MES"});
    kept.kept_text_of = "\\zeb\\mail\\M.MES";
    kept.kept_text_in = "\\zeb\\mail\\M.SAV";
    // The last three values are the place reached in the list, whether its length is known, and
    // the length. Stopping at 5120 of 6144 leaves 1024 bytes.
    kept.scan_cut_short = {true, 61, 11170, 5120, true, 6144};

    zeb::RunOutcome dead_run = scanned;
    dead_run.earlier_work_file_kept_in = "\\zeb\\ZEBSTRIP.SAV";

    // Knowing which message the old work file belonged to changes the report: its text is named as
    // that message's new text, and a second line tells how to compare and restore it.
    zeb::RunOutcome dead_in_write_back = dead_run;
    dead_in_write_back.earlier_work_file_of = "\\zeb\\mail\\mail3\\M_010013.MES";

    zeb::RunOutcome broken = scanned;
    broken.broken_off = true;
    broken.list_file_deleted = false;
    broken.messages_rewritten = 0;
    // A break has no failure number or statement, so both are 0. The place equals the length, one
    // byte each, which gives the wording for nothing left and the singular "byte".
    broken.scan_cut_short = {true, 0, 0, 1, true, 1};

    // The failure that ended the scan, on a list file of one byte, not deleted.
    zeb::RunOutcome tiny = broken;
    // Copied from the break, so the flag has to be taken back; otherwise the line would name a
    // break and not failure 57.
    tiny.broken_off = false;
    tiny.messages_rewritten = 1;
    // Place 0 of length 1 means that the only byte was not reached, which gives "1 of 1 byte". The
    // one message rewritten tests the singular on that side.
    tiny.scan_cut_short = {true, 57, 10390, 0, true, 1};
    tiny.failures.push_back({57, 10390, true, zeb::FileRole::ListFile, "\\LIST.TXT"});

    // File services that cannot tell a file's length.
    zeb::RunOutcome length_unknown = scanned;
    length_unknown.messages_rewritten = 2;
    // With the length marked as unknown, the byte counts are left out, and neither the 40 nor the
    // 0 may show up in the text.
    length_unknown.scan_cut_short = {true, 61, 11170, 40, false, 0};
    length_unknown.failures.push_back({61, 11170, true, zeb::FileRole::MessageFile, "\\M.MES"});

    zeb::RunOutcome unopened = scanned;
    unopened.list_file_deleted = false;
    // When the list file could not be opened, the refused deletions at 11260 and 11270 merely
    // follow from that and are not reported. The ten messages copied from the base do not bring a
    // summary either.
    unopened.failures.push_back({53, 10340, false, zeb::FileRole::ListFile, "\\LIST.TXT"});
    unopened.failures.push_back({53, 11260, false, zeb::FileRole::ListFile, "\\LIST.TXT"});
    unopened.failures.push_back({53, 11270, false, zeb::FileRole::WorkFile, "\\zeb\\zebstrip.$$$"});

    zeb::RunOutcome title_only; // /V: nothing to tell

    // Holds a reference to the outcome, so each one has to be a local variable that outlives the
    // table.
    struct Case {
        std::string what;
        const zeb::RunOutcome& outcome;
        std::vector<std::string> script;   // standard error not a terminal
        std::vector<std::string> terminal; // standard error a terminal: the summary too
    };
    const std::string summary10 = "zebstrip: 10 messages rewritten, list file \\LIST.TXT deleted";
    const std::string kept_ended =
        "zebstrip: ended by failure 61 at 11170 after 1 message rewritten; the rest of the list "
        "file (1024 of 6144 bytes) was not looked at; list file \\LIST.TXT deleted";
    // The lines have a fixed order: failures first, then how the scan ended, then texts that were
    // kept, and the summary last. The summary is missing wherever the scan was cut short, but a
    // work file kept from an earlier run does not hold it back.
    const Case cases[] = {
        {"clean", scanned, {}, {summary10}},
        {"kept text",
         kept,
         {"zebstrip: failure 61 at 11170 (disk full): \\zeb\\mail\\M.MES", kept_ended,
          "zebstrip: the new text of \\zeb\\mail\\M.MES could not be written back; it is kept in "
          "\\zeb\\mail\\M.SAV"},
         {"zebstrip: failure 61 at 11170 (disk full): \\zeb\\mail\\M.MES", kept_ended,
          "zebstrip: the new text of \\zeb\\mail\\M.MES could not be written back; it is kept in "
          "\\zeb\\mail\\M.SAV"}},
        {"work file of a dead run",
         dead_run,
         {"zebstrip: the work file left by an earlier run held text; it is kept in "
          "\\zeb\\ZEBSTRIP.SAV"},
         {"zebstrip: the work file left by an earlier run held text; it is kept in "
          "\\zeb\\ZEBSTRIP.SAV",
          summary10}},
        {"work file of a run that died writing a message back",
         dead_in_write_back,
         {"zebstrip: the work file left by an earlier run held the new text of "
          "\\zeb\\mail\\mail3\\M_010013.MES; it is kept in \\zeb\\ZEBSTRIP.SAV",
          "zebstrip: \\zeb\\mail\\mail3\\M_010013.MES may be cut or missing: compare it with "
          "\\zeb\\ZEBSTRIP.SAV and copy \\zeb\\ZEBSTRIP.SAV back to it if it is"},
         {"zebstrip: the work file left by an earlier run held the new text of "
          "\\zeb\\mail\\mail3\\M_010013.MES; it is kept in \\zeb\\ZEBSTRIP.SAV",
          "zebstrip: \\zeb\\mail\\mail3\\M_010013.MES may be cut or missing: compare it with "
          "\\zeb\\ZEBSTRIP.SAV and copy \\zeb\\ZEBSTRIP.SAV back to it if it is",
          summary10}},
        {"break at the end of the list",
         broken,
         {"zebstrip: ended by a break after 0 messages rewritten; nothing of the list file (1 "
          "byte) was left to look at; list file \\LIST.TXT not deleted"},
         {"zebstrip: ended by a break after 0 messages rewritten; nothing of the list file (1 "
          "byte) was left to look at; list file \\LIST.TXT not deleted"}},
        {"failure, one byte of list left",
         tiny,
         {"zebstrip: failure 57 at 10390 (disk or device error): list file \\LIST.TXT",
          "zebstrip: ended by failure 57 at 10390 after 1 message rewritten; the rest of the list "
          "file (1 of 1 byte) was not looked at; list file \\LIST.TXT not deleted"},
         {"zebstrip: failure 57 at 10390 (disk or device error): list file \\LIST.TXT",
          "zebstrip: ended by failure 57 at 10390 after 1 message rewritten; the rest of the list "
          "file (1 of 1 byte) was not looked at; list file \\LIST.TXT not deleted"}},
        {"failure, length unknown",
         length_unknown,
         {"zebstrip: failure 61 at 11170 (disk full): \\M.MES",
          "zebstrip: ended by failure 61 at 11170 after 2 messages rewritten; the rest of the list "
          "file was not looked at; list file \\LIST.TXT deleted"},
         {"zebstrip: failure 61 at 11170 (disk full): \\M.MES",
          "zebstrip: ended by failure 61 at 11170 after 2 messages rewritten; the rest of the list "
          "file was not looked at; list file \\LIST.TXT deleted"}},
        {"list file not opened: one line, no summary, no follow-on deletions",
         unopened,
         {"zebstrip: failure 53 at 10340 (file not found): list file \\LIST.TXT"},
         {"zebstrip: failure 53 at 10340 (file not found): list file \\LIST.TXT"}},
        {"title display", title_only, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zeb::host::report_lines(c.outcome, false), c.script) << c.what;
        EXPECT_EQ(zeb::host::report_lines(c.outcome, true), c.terminal) << c.what;
    }
}

// The FAILURES table of the manual page: number -> meaning, read from the
// tbl rows "N|T{", "meaning", "T}|T{", ...
std::map<int, std::string> manual_failure_meanings() {
    // If the page cannot be opened, no lines are read and the table stays empty, so the comparison
    // with the program's meanings fails instead of passing unnoticed.
    std::ifstream in(ZEBSTRIP_MAN_PAGE);
    // All lines are read first, because the meaning stands on the line after its number.
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::map<int, std::string> table;
    bool in_failures = false, in_table = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A section heading switches the search on or off, so tables in other sections of the page
        // are passed over.
        if (line.rfind(".SH", 0) == 0)
            in_failures = line == ".SH FAILURES";
        if (!in_failures)
            continue;
        if (line == ".TS" || line == ".TE") {
            // A table is entered just while nothing has been collected, so a later table in the
            // same section adds nothing.
            in_table = line == ".TS" && table.empty();
            continue;
        }
        // In "53|T{" the bar is at 2 and the first character that is not a digit is there too, so
        // the key is 53. In "T}|T{" the bar is also at 2, but the first such character is at 0, so
        // the line is not taken for a new row.
        std::size_t bar = line.find("|T{");
        if (in_table && bar != std::string::npos && i + 1 < lines.size() &&
            line.find_first_not_of("0123456789") == bar)
            table[std::stoi(line.substr(0, bar))] = lines[i + 1];
    }
    return table;
}

TEST(RunReport, MeaningsAreTheManualPagesFailuresTable) {
    std::map<int, std::string> manual = manual_failure_meanings();
    std::map<int, std::string> code;
    for (const zeb::host::FailureMeaning& m : zeb::host::failure_meanings())
        code[m.number] = std::string(m.meaning);
    // Comparing whole maps finds a number that is on one side alone as well as a meaning worded
    // differently.
    EXPECT_EQ(manual, code);
    // Every failure number the program hands to its failure handler.
    for (int n : {5, 14, 25, 52, 53, 55, 57, 61, 64, 67, 68, 70, 71, 72, 75, 76})
        EXPECT_FALSE(zeb::host::failure_meaning(n).empty()) << n;
    EXPECT_TRUE(zeb::host::failure_meaning(58).empty()) << "a rename refused is never printed";
}

} // namespace
