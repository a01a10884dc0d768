#ifndef DOS_TERMINAL_CONTROLS_H
#define DOS_TERMINAL_CONTROLS_H

#include <array>
#include <string>

namespace dos {

// The control strings the console drives a terminal with, taken from the
// terminal's entry in the terminal database, without their padding. Each is
// empty where the terminal has no such control.
struct TerminalControls {
    std::string alternate_screen; // a screen of the program's own
    std::string normal_screen;    // the user's own screen back
    std::string console_region;   // rows 1 to 24 scroll
    std::string region_template;  // the scrolling region, its rows still to be filled in
    std::string clear_to_line_end;
    // The cursor to column 1 of rows 1 to 25.
    std::array<std::string, 25> row_start;

    bool can_place_cursor() const { return !row_start[0].empty(); }
    // The scrolling region over all rows of a terminal of the given height.
    std::string whole_region(int rows) const;
};

// The controls of the terminal named (as in TERM); all empty when the
// database has no entry for it.
TerminalControls terminal_controls(const char* name);

} // namespace dos

#endif
