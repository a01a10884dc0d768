// The non-client area of a window: the frame of popups, dialogs and boxes,
// the caption with its system-menu, minimize and maximize boxes, the menu-bar
// row and the vertical scroll-bar column.  Layout, painting and hit testing
// all read the same layout, so what is drawn is what a click finds.
#ifndef WIN16_NONCLIENT_H
#define WIN16_NONCLIENT_H

#include "user/window.h"

namespace win16 {

class Canvas;

// A top-level popup, dialog or message box: framed all round, its caption in
// the top frame row.
bool IsFramed(const Window& w);

// Sets the client area and the scroll-bar column from the outer rectangle.
void LayoutNonClient(Window& w);

// A frame of one line, or the double line of a modal dialog or message box.
void PaintFrame(Canvas& canvas, const CellRect& r, bool modal);

// The cells of a minimized window: its icon, and its caption text below.
CellRect IconCells(const Window& w);
bool IsIconic(const Window& w);

// The system-menu box of a window, or its whole icon when it is minimized:
// where a click drops the system menu and a double click acts.
CellRect SystemMenuBox(const Window& w);

// The frame, the caption and the scroll bar; the menu bar paints its own row.
void PaintNonClient(Canvas& canvas, const Window& w, bool active);

// What part of the window a cell is in: HTCLIENT, HTVSCROLL, HTSYSMENU,
// HTMINBUTTON, HTMAXBUTTON, HTCAPTION, HTMENU, or HTNOWHERE for the rest.
// A minimized window is its system-menu box all over.
int NonClientHitTest(const Window& w, int col, int row);

} // namespace win16

#endif
