// Painting as the platform does it: every window has an update region, the
// queue hands out WM_PAINT for it when nothing else waits, and BeginPaint
// sends WM_NCPAINT and WM_ERASEBKGND, where the invalidation asked for them
// and placing the window did not send them already, before the window paints
// its client area.  The desktop, which is no window here, is cleared first whenever the
// whole screen is to be painted again.
#ifndef WIN16_PAINT_H
#define WIN16_PAINT_H

#include <windows.h>

#include "user/canvas.h"
#include "user/window.h"

namespace win16 {

// Marks the whole screen for painting: the desktop and every shown window,
// frame and background included.
void Invalidate();

// Adds screen cells of the window to its update region (its children's too,
// as no window clips its children here).
void InvalidateCells(Window& w, const CellRect& cells, bool erase, bool frame);

// Shown: visible, not being destroyed, and so are all its ancestors.
bool IsShownOnScreen(const Window& w);

// A top-level window shown, hidden, minimized, maximized or restored (from
// `before`, shown or not, an icon or not): the cells it left go back to the
// desktop and to the windows under them; a window new on the screen or moved
// is to paint whole.  Its frame is drawn and its background erased at once,
// as the platform does when it places a window, so that its WM_PAINT comes
// without an erase.
void RedrawPlaced(Window& w, const CellRect& before, bool was_shown, bool was_iconic);

// A shown top-level window left the cells `before` (hidden, destroyed or
// moved; `in_place` when it did not move): the cells it kept under it come
// back when they still hold, else the desktop shows there again and the
// windows under it paint what it uncovered.
void Uncover(Window& w, const CellRect& before, bool in_place);

// The next window with an update region, parents before their children and
// the bottom window first; 0 when none.  Clears the desktop first when the
// whole screen is to be painted.
HWND NextWindowToPaint();

// Sends WM_PAINT to every window with an update region, as UpdateWindow does
// for each: before the screen is shown to the user.
void DeliverPaints();

// The frame of a shown window changed its layout (a scroll bar came or went):
// it is drawn at once, and a client area grown by it is erased at once and
// left to paint, as the platform does when a window's frame changes.
void RedrawFrameChanged(Window& w, const CellRect& old_client);

// A top-level window's frame, as WM_NCPAINT draws it (in def_window_proc.cpp),
// within the cells the window is painting.
void PaintFrameOf(const Window& w);

// Draws the cells of a top-level window's frame at once, with no message, as
// the platform draws a scroll bar whose position changed or the highlight of
// a menu bar item; a child's frame is invalidated instead.
void DrawFrameNow(Window& w, const CellRect& cells);

// The screen as the user is to see it: the grid, with what lies above every
// window (the dropped system menu) drawn over a copy of it.
const CellGrid& ScreenShown();

// The canvas of the whole window (for WM_NCPAINT), cut to what its ancestors
// show and leaving out the windows above it.
Canvas WindowCanvas(const Window& w);
// The canvas of the parent's client area a control paints in (controls draw
// with their parent's display context, so a push button's edges may go just
// beside it).
Canvas ParentClientCanvas(const Window& w);

// The role the text of a window's top-level window is written on: a framed
// popup's dialog colour or a window's own.
CellRole BackgroundOf(const Window& w);

// A control's WM_PAINT: BeginPaint, the control's drawing into its parent's
// client area, EndPaint.
using ControlPainter = void (*)(Canvas& parent_client, const Window& w, const Window& parent,
                                CellRole text_role);
void PaintControl(HWND hwnd, ControlPainter paint);

} // namespace win16

#endif
