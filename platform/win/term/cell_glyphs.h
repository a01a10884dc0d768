// How the terminal draws the parts of windows the cell grid records: line
// characters in a UTF-8 terminal, the terminal's own line-drawing set where
// it has one, and the cell's ASCII byte where it has neither.
#ifndef WIN16_TERM_CELL_GLYPHS_H
#define WIN16_TERM_CELL_GLYPHS_H

#include "screen/cell_grid.h"

namespace win16::term {

// The Unicode character of a part, or 0 for a cell drawn as its byte.
char32_t UnicodeGlyph(CellShape shape);

// The line-drawing character (curses chtype with A_ALTCHARSET) of a part, or 0
// for a cell drawn as its byte.  Needs curses started.
unsigned long AlternateGlyph(CellShape shape);

// True for the parts of a modal frame: where the line-drawing set has no
// double line they are drawn bold.
bool IsModalFrame(CellShape shape);

} // namespace win16::term

#endif
