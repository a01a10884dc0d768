// PRINT's number items and zone moves on the console, as redirected output.
#include "../dos/plain_screen.h"
#include "basic/print.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Screen = dostest::PlainScreen;

// The text after the move starts in column 15: " 53 " fills columns 1 to 4, ten blanks reach the
// next zone, and " 10930 " adds seven, so 4 + 10 + 7 = 21.
TEST(Print, FailureLineFromColumnOneIs21Characters) {
    Screen s;
    basic::print_number(s.con, 53);
    basic::next_zone(s.con);
    basic::print_number(s.con, 10930);
    s.con.end_line();
    EXPECT_EQ(s.text(), " 53            10930 \r\n");
    EXPECT_EQ(std::string(" 53            10930 ").size(), 21U);
}

// A number that is not negative has a blank where the minus would stand, so -7 followed by 0
// leaves two blanks between the digits.
TEST(Print, NumberItemsCarrySignPositionAndTrailingBlank) {
    Screen s;
    basic::print_number(s.con, -7);
    basic::print_number(s.con, 0);
    EXPECT_EQ(s.text(), "-7  0 ");
}

TEST(Print, ZoneMovesAndTheRightEdge) {
    struct Case {
        int column_before;
        std::string expected_after_move; // what the move writes
        int column_after;
    };
    // Zones start every 14 columns. A move from a zone's first column skips that whole zone (15 to
    // 29), and from column 57 on it ends the line, as the zone at 71 would have only 10 of the 80
    // columns.
    for (const Case& c : {Case{1, std::string(14, ' '), 15}, Case{5, std::string(10, ' '), 15},
                          Case{15, std::string(14, ' '), 29}, Case{44, std::string(13, ' '), 57},
                          Case{57, "\r\n", 1}, Case{70, "\r\n", 1}, Case{71, "\r\n", 1}}) {
        Screen s;
        // Columns count from 1, so one dot fewer than the column puts the cursor there.
        s.con.print(std::string(static_cast<std::size_t>(c.column_before - 1), '.'));
        basic::next_zone(s.con);
        EXPECT_EQ(s.text(), std::string(static_cast<std::size_t>(c.column_before - 1), '.') +
                                c.expected_after_move)
            << "from column " << c.column_before;
        EXPECT_EQ(s.con.column(), c.column_after) << "from column " << c.column_before;
    }
}

TEST(Print, FailureLineAfterLongProgressTextMovesToNextZone) {
    Screen s;
    s.con.print("...rewriting  \\zeb\\mail\\mail1\\M_000001.MES"); // 42 columns
    basic::print_number(s.con, 53);
    // The cursor is at column 47, already inside the zone that began at 43, so ten blanks lead to
    // 57.
    basic::next_zone(s.con);
    basic::print_number(s.con, 10930);
    s.con.end_line();
    // " 53 " ends at column 46; the next zone begins at column 57.
    EXPECT_EQ(s.text(), "...rewriting  \\zeb\\mail\\mail1\\M_000001.MES 53 " +
                            std::string(10, ' ') + " 10930 \r\n");
}

} // namespace
