// Runs the built zebstrip on temporary drives with standard output redirected.

#include "test_drive.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

using zebtest::crlf;
using zebtest::failure_line;
using zebtest::run_binary;
using zebtest::TestDrive;

const std::string kTitle = "ZEBS Header Stripper Version 5.14a - 051792";

// Shows the cutting rule by example: in the unbroken run of R: lines below the first line the last
// one stays, and an R: line further down goes. So the N0CALL line and the stray line are cut and
// the W6XYZ line stays. The callsign selects lines of the list file, not the lines to cut.
const std::string kMsg5 =
    crlf({"SB ALL @ WW < N1ABC", "R:921203/1200z @:N0CALL.#NCA.CA.USA #:12345 Z:94401",
          "R:921203/1130z @:W6XYZ.#NCA.CA.USA #:881 Z:95001", "Hello all,", "R:stray routing line",
          "73 de N1ABC"});
const std::string kMsg5Stripped =
    crlf({"SB ALL @ WW < N1ABC", "R:921203/1130z @:W6XYZ.#NCA.CA.USA #:881 Z:95001", "Hello all,",
          "73 de N1ABC"});
// A single R: line in the header is also the last of its run and stays, even with the callsign in
// it; just the late one is cut.
const std::string kMsg7 =
    crlf({"SP K2QRS @ K2QRS.NJ", "R:921204/0800z @:N0CALL #:7", "Short note.", "R:late"});
const std::string kMsg7Stripped =
    crlf({"SP K2QRS @ K2QRS.NJ", "R:921204/0800z @:N0CALL #:7", "Short note."});
// Has one routing line and no later one, so a rewrite would find nothing to cut. In the normal run
// the screen text, which has no rewriting line for it, shows that it was passed over.
const std::string kMsg3 = crlf({"SB TECH @ EU", "R:921205/0000z @:G9ZZZ #:3", "Body"});

TEST(Program, NormalRunOverSeveralMessages) {
    TestDrive d;
    d.put("zeb/mail/mail5/M_012345.MES", kMsg5);
    d.put("zeb/mail/mail7/m_000007.mes", kMsg7); // lower-case host names are found
    d.put("zeb/mail/mail3/M_000003.MES", kMsg3);
    // Two of the five lines are selected. The second does not start with R:, the third has the
    // callsign in lower case while the command line was turned to upper case, and the fourth
    // starts with a blank. The number after #: gives the path: 12345 is padded to six digits as
    // M_012345.MES, and its last digit names the directory mail5.
    d.put("LIST.TXT", crlf({"R:921203/1200z @:N0CALL.#NCA.CA.USA #:12345 Z:94401",
                            "not a routing line N0CALL #:3", "R:921205/0000z @:n0call #:3",
                            " R:921205/0000z @:N0CALL #:3", "R:921204/0800z @:N0CALL #:7"}));
    auto r = run_binary(d, {"/c:n0call", "/f:\\list.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kTitle + "\r\n...processing \\LIST.TXT\r\n"
                              "...rewriting  \\zeb\\mail\\mail5\\M_012345.MES\r\n"
                              "...rewriting  \\zeb\\mail\\mail7\\M_000007.MES");
    EXPECT_EQ(d.get("zeb/mail/mail5/M_012345.MES"), kMsg5Stripped);
    EXPECT_EQ(d.get("zeb/mail/mail7/m_000007.mes"), kMsg7Stripped);
    // The rewritten text must go back under the name the host already had, not into a second file
    // that differs in case.
    EXPECT_FALSE(d.exists("zeb/mail/mail7/M_000007.MES"));
    EXPECT_EQ(d.get("zeb/mail/mail3/M_000003.MES"), kMsg3) << "lower-case callsign never matches";
    EXPECT_FALSE(d.exists("LIST.TXT"));
    EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
}

// An empty work file left over is deleted; one that holds text is kept under
// a name of its own, which the run says on the screen and on standard error.
TEST(Program, MissingListFileEndsQuietlyAndLeavesNoWorkFile) {
    for (const std::string leftover : {"", "left from an earlier run"}) {
        TestDrive d;
        d.put("zeb/zebstrip.$$$", leftover);
        auto r = run_binary(d, {"/C:N0CALL", "/F:NOLIST.TXT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
        if (leftover.empty()) {
            EXPECT_EQ(r.out, kTitle + "\r\n...processing NOLIST.TXT");
            EXPECT_FALSE(d.exists("zeb/ZEBSTRIP.SAV"));
            // Standard error is not empty here, since the missing list file is itself reported
            // there, so the check looks just for the words about an earlier run.
            EXPECT_EQ(r.err.find("earlier run"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.out, kTitle + "\r\n...processing NOLIST.TXT\r\n"
                                      "...text of an earlier run kept in \\zeb\\ZEBSTRIP.SAV");
            EXPECT_EQ(d.get("zeb/ZEBSTRIP.SAV"), leftover);
            EXPECT_NE(r.err.find("zebstrip: the work file left by an earlier run held text; "
                                 "it is kept in \\zeb\\ZEBSTRIP.SAV\n"),
                      std::string::npos)
                << r.err;
        }
    }
}

TEST(Program, MissingMessageFileStopsTheRun) {
    TestDrive d;
    d.put("zeb/mail/mail1/M_000001.MES", crlf({"h", "R:1", "R:2", "b"}));
    d.put("zeb/mail/mail3/M_000003.MES", kMsg3);
    // mail2 has to exist so that the file is what is missing, and not its directory.
    d.put("zeb/mail/mail2/M_000022.MES", kMsg3); // mail2 exists, M_000002.MES does not
    d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1", "R:x @:N0CALL #:2", "R:x @:N0CALL #:3"}));
    auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
    EXPECT_EQ(r.status, 0);
    const std::string rewriting = "...rewriting  \\zeb\\mail\\mail1\\M_000001.MES";
    // The first argument of failure_line is the screen column where the failure text starts, one
    // past the length of the line already there. The first message stays rewritten, since the
    // failure does not undo finished work.
    EXPECT_EQ(r.out, kTitle + "\r\n...processing LIST.TXT\r\n" + rewriting +
                         failure_line(static_cast<int>(rewriting.size()) + 1, 53, 10930));
    EXPECT_EQ(d.get("zeb/mail/mail1/M_000001.MES"), crlf({"h", "R:2", "b"}));
    EXPECT_EQ(d.get("zeb/mail/mail3/M_000003.MES"), kMsg3) << "later lines are not processed";
    EXPECT_FALSE(d.exists("LIST.TXT"));
    EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
}

TEST(Program, MissingMessageAsFirstLineGivesThe21CharacterLineAfterProcessingText) {
    TestDrive d;
    d.put("L", crlf({"R:x @:N0CALL #:9"}));
    d.put("zeb/mail/mail9/M_000019.MES", kMsg3);
    auto r = run_binary(d, {"/C:N0CALL", "/F:L"});
    // "...processing L" is 15 characters long, so the failure starts in column 16.
    EXPECT_EQ(r.out, kTitle + "\r\n...processing L" + failure_line(16, 53, 10930));
    EXPECT_EQ(r.status, 0);
}

TEST(Program, ReadOnlyMessageFileIsLeftUnchanged) {
    TestDrive d;
    d.put("zeb/mail/mail1/M_000001.MES", kMsg5);
    chmod((d.root() / "zeb/mail/mail1/M_000001.MES").c_str(), 0444);
    d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1"}));
    auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
    EXPECT_EQ(r.status, 0);
    // The refusal comes at 11110, later than the 10930 of a missing file, and before a rewriting
    // line is shown. The clean-up still removes the work file and the list file.
    EXPECT_EQ(r.out, kTitle + "\r\n...processing LIST.TXT" + failure_line(23, 75, 11110));
    EXPECT_EQ(d.get("zeb/mail/mail1/M_000001.MES"), kMsg5);
    EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
    EXPECT_FALSE(d.exists("LIST.TXT"));
}

TEST(Program, TitleDisplayWaitsForOneKeyAndTouchesNothing) {
    // The switch is found in lower case, and also when it is stuck to the end of the list file
    // name. With no keys at all, the end of the input ends the wait as well.
    for (const auto& tail :
         {std::vector<std::string>{"/v"}, std::vector<std::string>{"/C:N0CALL", "/F:LIST.TXT/V"}}) {
        for (const std::string& keys : {std::string("x"), std::string()}) {
            TestDrive d;
            d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1"}));
            d.put("zeb/zebstrip.$$$", "w");
            auto r = run_binary(d, tail, keys);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, kTitle + " ...any key to continue_");
            EXPECT_EQ(r.out.size(), 67U);
            EXPECT_TRUE(d.exists("LIST.TXT"));
            EXPECT_TRUE(d.exists("zeb/zebstrip.$$$"));
        }
    }
}

TEST(Program, NoBlankAfterCallsignFailsWith5AndDeletesNothing) {
    // The first tail has a callsign but ends right after it; the second is empty. Both fail before
    // the title is shown, hence column 1, and before the clean-up could delete the list file or
    // the work file.
    for (const auto& tail :
         {std::vector<std::string>{"/F:LIST.TXT", "/C:N0CALL"}, std::vector<std::string>{}}) {
        TestDrive d;
        d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1"}));
        d.put("zeb/zebstrip.$$$", "w");
        auto r = run_binary(d, tail);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, failure_line(1, 5, 10250));
        EXPECT_TRUE(d.exists("LIST.TXT"));
        EXPECT_TRUE(d.exists("zeb/zebstrip.$$$"));
    }
}

TEST(Program, MessageNumberWithPathSeparatorNeverLeavesTheMailDirectory) {
    // The last character, M, names the directory mailM. From \zeb\mail\mailM\M_ the three steps up
    // lead to mailM, mail and zeb, so the path would end at \zeb\VICTIM.MES. Both kinds of
    // separator are tried, because the host and DOS write them differently.
    for (const std::string number : {"/../../../VICTIM", "\\..\\..\\..\\VICTIM"}) {
        TestDrive d;
        // Without the check this number would name \zeb\VICTIM.MES.
        d.put("zeb/mail/mailM/M_/keep", "");
        // Two R: lines in a row make a rewrite visible: the first of them would be gone.
        const std::string victim = crlf({"first", "R:1", "R:2", "kept"});
        d.put("zeb/VICTIM.MES", victim);
        d.put("LIST.TXT", crlf({"R:x @:N0CALL #:" + number}));
        auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, kTitle + "\r\n...processing LIST.TXT" + failure_line(23, 64, 10930));
        EXPECT_EQ(d.get("zeb/VICTIM.MES"), victim);
        EXPECT_FALSE(d.exists("LIST.TXT"));
        EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
    }
}

TEST(Program, WildcardListFileNameDeletesNothing) {
    TestDrive d;
    d.put("A.TXT", crlf({"R:x @:N0CALL #:1"}));
    d.put("B.TXT", "b");
    auto r = run_binary(d, {"/C:N0CALL", "/F:*.TXT"});
    EXPECT_EQ(r.status, 0);
    // A.TXT holds a line that would select message 1, which does not exist. No failure on the
    // screen therefore shows that the pattern was not opened as a list file.
    EXPECT_EQ(r.out, kTitle + "\r\n...processing *.TXT");
    EXPECT_TRUE(d.exists("A.TXT"));
    EXPECT_TRUE(d.exists("B.TXT"));
}

TEST(Program, ListFileThatIsTheWorkFileFailsWith55) {
    TestDrive d;
    d.put("zeb/mail/mail1/M_000001.MES", kMsg7);
    d.put("zeb/zebstrip.$$$", crlf({"R:x @:N0CALL #:1"}));
    auto r = run_binary(d, {"/C:N0CALL", "/F:\\ZEB\\ZEBSTRIP.$$$"});
    EXPECT_EQ(r.status, 0);
    std::string processing = "...processing \\ZEB\\ZEBSTRIP.$$$";
    // The upper-case DOS name and the lower-case host name mean the same file. The run gets past
    // the processing line and stops at 10920, before the message is touched. No notice about kept
    // text appears although the file held some, and the clean-up deletes it.
    EXPECT_EQ(r.out, kTitle + "\r\n" + processing +
                         failure_line(static_cast<int>(processing.size()) + 1, 55, 10920));
    EXPECT_EQ(d.get("zeb/mail/mail1/M_000001.MES"), kMsg7);
    EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
}

TEST(Program, EmptyCallsignSelectsEveryRoutingLine) {
    TestDrive d;
    d.put("zeb/mail/mail7/M_000007.MES", kMsg7);
    d.put("zeb/mail/mail3/M_000003.MES", kMsg3);
    d.put("zeb/mail/mail1/M_000001.MES", kMsg7);
    // With no callsign to match, the R: at the start decides alone. It must be upper case: "r:1
    // #:1" is passed over just like "x #:1".
    d.put("LIST.TXT", crlf({"R:921204/0800z #:7", "x #:1", "r:1 #:1", "R:921205 #:3"}));
    auto r = run_binary(d, {"/C:", "/F:LIST.TXT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kTitle + "\r\n...processing LIST.TXT\r\n"
                              "...rewriting  \\zeb\\mail\\mail7\\M_000007.MES\r\n"
                              "...rewriting  \\zeb\\mail\\mail3\\M_000003.MES");
    EXPECT_EQ(d.get("zeb/mail/mail7/M_000007.MES"), kMsg7Stripped);
    EXPECT_EQ(d.get("zeb/mail/mail1/M_000001.MES"), kMsg7) << "not routing lines";
    EXPECT_FALSE(d.exists("LIST.TXT"));
}

TEST(Program, StandardOutputWithoutReaderNeverStopsARewrite) {
    TestDrive d;
    std::vector<std::string> list;
    // Each rewriting line takes 44 bytes with its line end, so 150 of them make about 6600 bytes.
    // The path is built as the program builds it: 150 becomes mail0/M_000150.MES.
    for (int n = 1; n <= 150; ++n) { // well over one buffer of screen output
        std::string number = std::to_string(n);
        d.put("zeb/mail/mail" + number.substr(number.size() - 1) + "/M_" +
                  std::string(6 - number.size(), '0') + number + ".MES",
              kMsg7);
        list.push_back("R:x @:N0CALL #:" + number);
    }
    d.put("LIST.TXT", crlf(list));
    // Writing to a pipe without a reader raises SIGPIPE or fails with EPIPE. Neither may end the
    // run, or messages would be left half done.
    EXPECT_EQ(zebtest::run_binary_with_reader_gone(d, {"/C:N0CALL", "/F:LIST.TXT"}), 0);
    for (const auto& [path, bytes] : d.snapshot()) {
        if (path.rfind("zeb/mail/", 0) == 0) {
            EXPECT_EQ(bytes, kMsg7Stripped) << path;
        }
    }
    EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
    EXPECT_FALSE(d.exists("LIST.TXT"));
}

TEST(Program, CtrlZInListFileEndsTheScan) {
    TestDrive d;
    d.put("zeb/mail/mail1/M_000001.MES", kMsg7);
    d.put("zeb/mail/mail3/M_000003.MES", kMsg3);
    // 0x1A is the DOS end-of-text mark: the line before it is processed, and the one after it is
    // not read as part of the list.
    d.put("LIST.TXT", crlf({"R:x @:N0CALL #:1"}) + "\x1a" + crlf({"R:x @:N0CALL #:3"}));
    auto r = run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(d.get("zeb/mail/mail1/M_000001.MES"), kMsg7Stripped);
    EXPECT_EQ(d.get("zeb/mail/mail3/M_000003.MES"), kMsg3);
    EXPECT_FALSE(d.exists("LIST.TXT"));
}

} // namespace
