/*
 * Checks which routing lines, those starting with R:, survive the rewriting of a message. Each
 * case puts its text on a fresh drive, runs the program in process and compares the message read
 * back with the expected bytes. After the opening line, the first run of routing lines keeps its
 * last one and later runs go entirely.
 */
#include "test_drive.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using zebtest::crlf;

const std::string kMessage = "zeb/mail/mail1/M_000001.MES";
const std::string kTail = "/C:N0CALL /F:\\LIST.TXT";

std::string rewrite(const std::string& message) {
    zebtest::TestDrive drive;
    // The #:1 must match the number in kMessage, or the run would not reach the text under test.
    drive.put("LIST.TXT", "R:261500z @:N0CALL.BBS #:1 Z:1\r\n");
    drive.put(kMessage, message);
    zebtest::RunResult r = zebtest::run_in_process(drive, kTail);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\r\n...rewriting  \\zeb\\mail\\mail1\\M_000001.MES"), std::string::npos)
        << r.out;
    EXPECT_FALSE(drive.exists("zeb/zebstrip.$$$"));
    return drive.get(kMessage);
}

TEST(Strip, ExampleSequence) {
    // R:3 ends the first run and stays; R:5 comes after text 4, in a second run, and goes.
    EXPECT_EQ(rewrite(crlf({"1", "R:2", "R:3", "4", "R:5", "6"})), crlf({"1", "R:3", "4", "6"}));
}

TEST(Strip, CasesOfTheHeader) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    // The NUL case gives its length, 16, since a plain literal would be cut at the NUL.
    const Case cases[] = {
        {"empty file", "", ""},
        {"Ctrl-Z first",
         "\x1a"
         "R:x\r\n",
         ""},
        {"first line only", "From: N1ABC", "From: N1ABC\r\n"},
        {"no routing lines", crlf({"a", "b", "", "c"}), crlf({"a", "b", "", "c"})},
        {"first line then only routing lines", crlf({"S N0CALL", "R:1", "R:2"}),
         crlf({"S N0CALL"})},
        {"routing line first stays", crlf({"R:0", "R:1", "R:2", "body"}),
         crlf({"R:0", "R:2", "body"})},
        {"run after some text", crlf({"hdr", "text", "R:1", "R:2", "more", "R:3", "end"}),
         crlf({"hdr", "text", "R:2", "more", "end"})},
        {"not routing lines", crlf({"h", "r:1", " R:2", "R", "x"}),
         crlf({"h", "r:1", " R:2", "R", "x"})},
        {"bare R: is routing", crlf({"h", "R:", "R:", "b"}), crlf({"h", "R:", "b"})},
        {"lone CR and missing end", "h\rR:1\rR:2\rbody", crlf({"h", "R:2", "body"})},
        {"NUL and Ctrl-Z", std::string("h\r\nb\0ody\r\n\x1aR:1\r\n", 16), crlf({"h", "body"})},
        {"LF-only file is one line", "h\nR:1\nbody\n", "h\nR:1\nbody\n\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rewrite(c.in), c.out) << c.what;
}

} // namespace
