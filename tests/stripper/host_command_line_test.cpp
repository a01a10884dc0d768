// The host's own options of the built zebstrip: --help, -h and --version
// answer on standard output and touch no file; every other command line is
// the DOS command tail as before. Without its drive the stand-in refuses to
// start.

#include "test_drive.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zebtest::crlf;
using zebtest::run_binary;
using zebtest::TestDrive;

// A drive on which any file step would show: a list file that a run deletes,
// a message it rewrites and a work file it deletes.
void fill(TestDrive& d) {
    d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1"}));
    d.put("zeb/mail/mail1/M_000001.MES", crlf({"h", "R:1", "R:2", "b"}));
    d.put("zeb/zebstrip.$$$", ""); // empty: a run deletes it
}

TEST(HostCommandLine, HelpAndVersionAnswerAndTouchNoFile) {
    struct Case {
        std::string option;
        std::string starts;
    };
    for (const Case& c : {Case{"--help", "Usage: zebstrip /C:callsign /F:listfile\n"},
                          Case{"-h", "Usage: zebstrip /C:callsign /F:listfile\n"},
                          Case{"--version", "zebstrip (zebtools) "}}) {
        TestDrive d;
        fill(d);
        auto before = d.snapshot();
        auto r = run_binary(d, {c.option});
        EXPECT_EQ(r.status, 0) << c.option;
        EXPECT_EQ(r.out.rfind(c.starts, 0), 0U) << c.option << ": " << r.out;
        EXPECT_EQ(r.err, "") << c.option;
        EXPECT_EQ(d.snapshot(), before) << c.option << " touched a file";
    }
}

// Run in the drive's root without ZEBSTRIP_DRIVE, the program would take the
// host's root for drive C: and delete a list file there. The stand-in
// refuses before the program runs: one line, status 2, nothing touched.
TEST(HostCommandLine, WithoutTheDriveTheStandInRefusesToStart) {
    struct Case {
        std::string what;
        std::vector<std::pair<std::string, std::string>> set;
        std::string err;
    };
    const std::string advice = ": set it to the directory that is drive C:\n";
    for (const Case& c :
         {Case{"unset", {}, "zebstrip: ZEBSTRIP_DRIVE is not set" + advice},
          Case{"empty", {{"ZEBSTRIP_DRIVE", ""}}, "zebstrip: ZEBSTRIP_DRIVE is empty" + advice}}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"/C:N0CALL", "/F:LIST.TXT"},
              std::vector<std::string>{"/C:N0CALL", "/F:\\LIST.TXT"},
              std::vector<std::string>{"/V"}}) {
            SCOPED_TRACE(c.what + " " + args.back());
            TestDrive d;
            fill(d);
            auto before = d.snapshot();
            support::Command command = zebtest::zebstrip_command(d, args);
            command.environment = c.set;
            command.unset = {"ZEBSTRIP_DRIVE"};
            support::Finished f = support::Run(command);
            EXPECT_EQ(f.status, 2);
            EXPECT_EQ(f.out, "");
            EXPECT_EQ(f.err, c.err);
            EXPECT_EQ(d.snapshot(), before) << "a file was touched";
        }
    }
    // The help says what to set; the drive "/" is taken when it is meant.
    for (const char* option : {"--help", "--version"}) {
        TestDrive d;
        support::Command command = zebtest::zebstrip_command(d, {option});
        command.environment.clear();
        command.unset = {"ZEBSTRIP_DRIVE"};
        support::Finished f = support::Run(command);
        EXPECT_EQ(f.status, 0) << option;
        EXPECT_EQ(f.err, "") << option;
    }
    // ZEBSTRIP_DRIVE=/ is the host's root, for a sysop who means it: the
    // work file is looked for in /zeb.
    TestDrive d;
    d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1"}));
    support::Command command = zebtest::zebstrip_command(d, {"/C:N0CALL", "/F:LIST.TXT"});
    command.environment = {{"ZEBSTRIP_DRIVE", "/"}};
    support::Finished f = support::Run(command);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err.rfind("zebstrip: failure 76 at 10920 (directory not found): work file "
                          "\\zeb\\zebstrip.$$$\n",
                          0),
              0U)
        << f.err;
    EXPECT_FALSE(d.exists("LIST.TXT"));
}

TEST(HostCommandLine, UsageNamesTheOptionsTheDriveAndTheManual) {
    TestDrive d;
    auto r = run_binary(d, {"--help"});
    for (const char* needed :
         {"/C:callsign", "/F:listfile", "/V", "ZEBSTRIP_DRIVE", "Example:", "man zebstrip"})
        EXPECT_NE(r.out.find(needed), std::string::npos) << needed;
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << "host text, host line ends";
}

TEST(HostCommandLine, AnyOtherCommandLineIsTheDosCommandTail) {
    const std::string title = "ZEBS Header Stripper Version 5.14a - 051792\r\n";
    const std::string no_blank_after_callsign = " 5             10250 \r\n";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    for (const Case& c :
         {Case{{"/?"}, no_blank_after_callsign}, Case{{"-H"}, no_blank_after_callsign},
          Case{{"--HELP"}, no_blank_after_callsign},
          Case{{"--help", "x"}, title + "...processing HELP X"},
          Case{{"/C:N0CALL", "--version"}, title + "...processing :N0CALL --VERSION"}}) {
        TestDrive d;
        fill(d);
        auto r = run_binary(d, c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out) << c.args.front();
    }
}

} // namespace
