/*
 * Checks how a raw DOS command tail turns into the callsign and the list file name of a run. The
 * first test covers the clean-up of the raw tail. The second puts tails already in that cleaned
 * form into the state object, runs the option parser on it and reads the results back from the
 * same object. A failure arrives as a thrown exception with a number, and the statement marker
 * tells where the parser stood.
 */
#include "dos/failure.h"
#include "stripper/options.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandTail, UpperCasedLeadingBlanksDroppedEndsAtCrOrNul) {
    struct Case {
        std::string raw, tail;
    };
    // The case with a NUL gives its length, 6, because a plain literal would end at the NUL.
    for (const Case& c : {Case{"/c:n0call /f:list.txt", "/C:N0CALL /F:LIST.TXT"},
                          Case{"   /C:X /F:Y  ", "/C:X /F:Y  "}, Case{"\t/c:x", "\t/C:X"},
                          Case{"/f:a\rb", "/F:A"}, Case{std::string("/f:a\0b", 6), "/F:A"},
                          Case{"\xe4/f:\xf1", "\xe4/F:\xf1"}, Case{"", ""}, Case{"   ", ""}})
        EXPECT_EQ(zeb::program_command_tail(c.raw), c.tail) << c.raw;
}

TEST(Options, CallsignAndListFile) {
    struct Case {
        std::string tail;
        int failure; // 0, or 5 at 10250
        std::string callsign, list_file;
    };
    // A blank must end the callsign: a trailing one will do, and none gives failure 5.
    const Case cases[] = {
        {"/C:N0CALL /F:LIST.TXT", 0, "N0CALL", "LIST.TXT"},
        {"/C:N0CALL /F:\\ZEB\\LIST.TXT", 0, "N0CALL", "\\ZEB\\LIST.TXT"},
        {"/C: /F:LIST.TXT", 0, "", "LIST.TXT"}, // empty callsign
        {"/C:N0CALL LIST.TXT", 0, "N0CALL",
         ":N0CALL LIST.TXT"}, // no /F: - from the third character
        {"/F:LIST.TXT /C:N0CALL ", 0, "N0CALL", "LIST.TXT /C:N0CALL "},
        {"XYCALL /F:L", 0, "CALL", "L"}, // no /C: - from the third character to a blank
        {"/F:LIST.TXT /C:N0CALL", 5, "", ""},
        {"/C:N0CALL", 5, "", ""},
        {"", 5, "", ""},
        {"/F:", 5, "", ""},
        {"/C:X /F:", 0, "X", ""},
    };
    for (const Case& c : cases) {
        zeb::ZebState s;
        zeb::StatementMarker at;
        s.command_tail = c.tail;
        int failure = 0;
        try {
            zeb::take_options(s, at);
        } catch (const dos::Failure& f) {
            failure = f.number();
        }
        EXPECT_EQ(failure, c.failure) << c.tail;
        if (failure != 0) {
            EXPECT_EQ(at.current, 10250U) << c.tail;
            continue;
        }
        EXPECT_EQ(s.callsign, c.callsign) << c.tail;
        EXPECT_EQ(s.list_file, c.list_file) << c.tail;
    }
}

} // namespace
