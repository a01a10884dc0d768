/*
 * Checks how a routing line's text becomes a message file's path, first through a table of lines
 * and exact paths, then through a number too long to join, where the thrown failure and the
 * statement marker are checked together.
 */
#include "dos/failure.h"
#include "stripper/locate.h"

#include <gtest/gtest.h>

namespace {

TEST(Locate, MessageFilePaths) {
    struct Case {
        std::string line, path;
    };
    // The number runs from just after the first "#:" to the next blank; its last character picks
    // the directory and zeros pad it to six, so "123" gives mail3 and M_000123. Longer numbers
    // stay whole, an empty one gets no padding, and without "#:" the text starts at the line's
    // second character.
    const Case cases[] = {
        {"R:261500z @:N0CALL.BBS #:7 Z:1", "\\zeb\\mail\\mail7\\M_000007.MES"},
        {"R:x #:12", "\\zeb\\mail\\mail2\\M_000012.MES"},
        {"R:x #:123 y", "\\zeb\\mail\\mail3\\M_000123.MES"},
        {"R:x #:0099", "\\zeb\\mail\\mail9\\M_000099.MES"},
        {"R:x #:12345 Z:1", "\\zeb\\mail\\mail5\\M_012345.MES"},
        {"R:x #:123456", "\\zeb\\mail\\mail6\\M_123456.MES"},
        {"R:x #:1234567", "\\zeb\\mail\\mail7\\M_1234567.MES"},
        {"R:x #:\x14\x14"
         "42 rest",
         "\\zeb\\mail\\mail2\\M_000042.MES"},                  // DC4 skipped
        {"R:x #: 42", "\\zeb\\mail\\mail\\M_.MES"},            // blank at once
        {"R:x #:", "\\zeb\\mail\\mail\\M_.MES"},               // start past the end
        {"R:x #: #:5", "\\zeb\\mail\\mail\\M_.MES"},           // only the first "#:"
        {"R:x #:4\t5 z", "\\zeb\\mail\\mail5\\M_0004\t5.MES"}, // a tab is no end
        {"R:abc def", "\\zeb\\mail\\mailc\\M_00:abc.MES"},     // no "#:" at all
        {"R:", "\\zeb\\mail\\mail:\\M_00000:.MES"},
        {"R:x #:ab", "\\zeb\\mail\\mailb\\M_0000ab.MES"},
    };
    for (const Case& c : cases) {
        zeb::StatementMarker at;
        EXPECT_EQ(zeb::locate_message_file(c.line, at), c.path) << c.line;
    }
}

TEST(Locate, PathLongerThanTextMemoryIsFailure14AtTheJoin) {
    // The longest line that can be read, holding one number of 32763 characters.
    std::string line = "R:#:" + std::string(32763, '1');
    // Declared outside the try so the handler can still read which statement was current at the
    // throw.
    zeb::StatementMarker at;
    try {
        zeb::locate_message_file(line, at);
        FAIL() << "no failure";
    } catch (const dos::Failure& f) {
        // The line has 4 + 32763 = 32767 characters; directory, "M_" and ".MES" add 22 to the
        // number, making 32785.
        EXPECT_EQ(f.number(), 14);
        EXPECT_EQ(at.current, 10860U);
    }
}

} // namespace
