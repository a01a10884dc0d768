// How each role of a grid cell looks on the terminal: colours in the manner of
// the Windows 3.0 default scheme on a colour terminal, and attributes alone
// (reverse video, underline, bold) on a monochrome one.
#ifndef WIN16_TERM_ROLE_STYLE_H
#define WIN16_TERM_ROLE_STYLE_H

#include <cstdint>

#include "screen/cell_grid.h"

namespace win16::term {

constexpr int kRoleCount = static_cast<int>(CellRole::InfoIcon) + 1;

struct RoleStyle {
    short fg; // curses colour number
    short bg;
    bool bold;
    bool reverse;   // monochrome form only
    bool underline; // monochrome form only (colour keeps underline for mnemonics)
};

// The look of a role; `colours` is the number of colours the terminal has
// (16 or more gives bright white windows on grey buttons).
RoleStyle ColourStyle(CellRole role, int colours);
RoleStyle MonochromeStyle(CellRole role);

// The role whose colours a mnemonic letter borrows: the nearest cell on its
// row that is not a mnemonic (a menu item or a button), the menu bar if none.
CellRole HotBackground(const CellGrid& grid, int col, int row);

} // namespace win16::term

#endif
