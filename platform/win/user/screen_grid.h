// The screen USER paints: the cell grid every window paints into, which the
// back end shows, and whether the desktop is to be cleared before the windows
// paint again.  Kept in screen_grid.cpp and reached through these functions.
#ifndef WIN16_SCREEN_GRID_H
#define WIN16_SCREEN_GRID_H

#include "screen/cell_grid.h"

namespace win16 {

CellGrid& ScreenGrid();

// Screen size of the current back end (80 x 25 without one).
int ScreenWidth();
int ScreenHeight();

// The desktop is cleared before the windows paint again (after a window
// moved, went or changed its size); DesktopCleared says that it was.
void MarkDesktopDirty();
bool DesktopDirty();
void DesktopCleared();

// An empty grid and a desktop to clear, for a fresh start.
void ResetScreenGrid();

} // namespace win16

#endif
