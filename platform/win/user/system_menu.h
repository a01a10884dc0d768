// The system menu: dropped from a window's system-menu box by a click or
// Alt+Space, or from a minimized window's icon.  Its items send WM_SYSCOMMAND
// to the window, as the platform's do.
#ifndef WIN16_SYSTEM_MENU_H
#define WIN16_SYSTEM_MENU_H

#include "user/window.h"

namespace win16 {

class Canvas;

// Drops the menu and works it until an item is chosen or the menu is left;
// from the keyboard the first item is highlighted.  A double click on the
// box closes the window (on an icon it restores it).
void TrackSystemMenu(HWND hwnd, bool from_keyboard);

// Draws the menu while it is down, over every window, before the screen is
// shown.
void PaintSystemMenu(Canvas& screen);

// While the menu is down: its cells, frame included, and those of its
// highlighted item (none before an arrow key or a mnemonic moved there).
bool DroppedSystemMenu(CellRect* menu, CellRect* item);

} // namespace win16

#endif
