/*
 * Builds each item as one string for the console, whose current column decides how far a comma
 * moves.
 */
#include "basic/print.h"

#include <string>

namespace basic {

void print_number(dos::Console& con, long value) {
    std::string item = value < 0 ? "-" : " ";
    item += std::to_string(value < 0 ? -value : value);
    item += ' ';
    con.print(item);
}

void next_zone(dos::Console& con) {
    int column = con.column();
    // From column 14 this gives 15; from 15, a zone's start, 29.
    int next = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    if (dos::Console::kColumns - next + 1 < kZoneWidth) {
        con.end_line();
        return;
    }
    con.print(std::string(static_cast<std::size_t>(next - column), ' '));
}

} // namespace basic
