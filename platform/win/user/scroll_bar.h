// A window's own vertical scroll bar, in its non-client area.
#ifndef WIN16_SCROLL_BAR_H
#define WIN16_SCROLL_BAR_H

#include "user/window.h"

namespace win16 {

class Canvas;

void PaintScrollBar(Canvas& canvas, const Window& w);
// Mouse work after a button down on the bar, until the button comes up.
void TrackScrollBar(HWND hwnd, int col, int row);
// The screen shows the bar's range and position as they are now.
void ShowScrollBar(ScrollBarState& bar);

} // namespace win16

#endif
