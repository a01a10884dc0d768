#ifndef BASIC_PRINT_H
#define BASIC_PRINT_H

// PRINT's items beyond plain text: numbers and the move to the next print
// zone, written to the console as PRINT writes them.

#include "dos/console.h"

namespace basic {

// Print zones are 14 columns wide: they begin at columns 1, 15, 29, ...
constexpr int kZoneWidth = 14;

// A number item: its sign position (a blank or "-"), its digits and a blank.
void print_number(dos::Console& con, long value);

// A comma between items: blanks to the next zone; a move that would leave
// fewer than 14 columns on the line ends the line instead.
void next_zone(dos::Console& con);

} // namespace basic

#endif
