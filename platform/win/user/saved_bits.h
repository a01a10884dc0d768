// The screen cells under a window whose class keeps them (a dialog, a message
// box, one registered with CS_SAVEBITS), kept while the window is up, so that
// when it goes the cells come back and the windows under it are not asked to
// paint, as the platform does.  The cells are given up as soon as what lies
// under them changes: a window under it painting there, the desktop drawn
// there, the whole screen painted again.
#ifndef WIN16_SAVED_BITS_H
#define WIN16_SAVED_BITS_H

#include <vector>

#include "user/window.h"

namespace win16 {

// Whether windows of the window's class keep the cells under them.
bool SavesBits(const Window& w);

// Keeps the cells of the screen grid under the window's rectangle.
void SaveBitsUnder(const Window& w);

// A window below one of the kept windows tried to paint a cell that the
// `covering` rectangle (a window above the painter) hides.
void NoteDrawnUnder(const CellRect& covering);

// Cells of the grid were written past the windows (the desktop cleared in
// them): kept cells that meet them no longer hold.
void NoteCellsChanged(const CellRect& cells);

// The whole screen is to be painted again: nothing kept holds.
void ForgetAllSavedBits();

// Puts the window's kept cells back on the grid, except where the `above`
// rectangles (windows still shown above it) cover them, and forgets them.
// False, with nothing written, when none were kept or they no longer hold.
bool RestoreSavedBits(const Window& w, const std::vector<CellRect>& above);

// The window is gone or moved: its kept cells are dropped.
void ForgetSavedBits(HWND hwnd);

} // namespace win16

#endif
