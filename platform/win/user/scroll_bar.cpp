// A window's own vertical scroll bar: its range and position, its painting,
// and the mouse work on it: the arrows step a line, the track above or below
// the thumb steps a page, and the thumb can be dragged.  Every action ends
// with SB_ENDSCROLL when the button comes up.
#include "user/scroll_bar.h"

#include <algorithm>

#include "screen/backend.h"
#include "user/canvas.h"
#include "user/focus.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/tracking.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

int TrackTop(const Window& w) {
    return w.vscroll_rect.row + 1;
}
int TrackLength(const Window& w) {
    return w.vscroll_rect.height - 2;
}

int PositionAtRow(const Window& w, int row) {
    const ScrollBarState& bar = w.vscroll;
    int length = TrackLength(w);
    if (length <= 1 || bar.max <= bar.min)
        return bar.min;
    int offset = std::clamp(row - TrackTop(w), 0, length - 1);
    return bar.min + (offset * (bar.max - bar.min) + (length - 1) / 2) / (length - 1);
}

// The thumb's row for the position the screen shows.
int ThumbRow(const Window& w) {
    const ScrollBarState& bar = w.vscroll;
    int length = TrackLength(w);
    int pos = bar.tracking ? bar.track_pos : bar.shown_pos;
    if (length <= 1 || bar.shown_max <= bar.shown_min)
        return TrackTop(w);
    int offset = ((std::clamp(pos, bar.shown_min, bar.shown_max) - bar.shown_min) * (length - 1) +
                  (bar.shown_max - bar.shown_min) / 2) /
                 (bar.shown_max - bar.shown_min);
    return TrackTop(w) + offset;
}

void Scroll(HWND hwnd, WPARAM code, int pos) {
    SendMessage(hwnd, WM_VSCROLL, code, MAKELONG(pos, 0));
}

// Takes messages from the queue until the button comes up, with the window
// holding the mouse meanwhile, and gives the cell where it came up.  Other
// windows' messages (posted ones, paints) are dispatched; other input while
// the button is down is lost.
POINT WaitForButtonUp(HWND hwnd, bool dragging) {
    MouseHold hold(hwnd); // until the button comes up, as the platform's capture
    for (;;) {
        MSG msg = NextTrackingInput();
        if (msg.hwnd == hwnd && msg.message == WM_LBUTTONUP)
            return msg.pt;
        if (msg.hwnd == hwnd && msg.message == WM_MOUSEMOVE) {
            Window* w = LookupWindow(hwnd);
            if (!w || !dragging)
                continue;
            int pos = PositionAtRow(*w, msg.pt.y);
            w->vscroll.track_pos = pos;
            DrawFrameNow(*w, w->vscroll_rect);
            Scroll(hwnd, SB_THUMBTRACK, pos);
        }
    }
}

// A scroll-bar position kept within the bar's range, whichever way round the
// range is given.
int InRange(const ScrollBarState& bar, int pos) {
    return std::clamp(pos, std::min(bar.min, bar.max), std::max(bar.min, bar.max));
}

} // namespace

void ShowScrollBar(ScrollBarState& bar) {
    bar.shown_min = bar.min;
    bar.shown_max = bar.max;
    bar.shown_pos = bar.pos;
}

void PaintScrollBar(Canvas& canvas, const Window& w) {
    const CellRect& bar = w.vscroll_rect;
    if (bar.height <= 0)
        return;
    for (int row = bar.row; row < bar.row + bar.height; ++row)
        canvas.Put(bar.col, row, '.', CellRole::ScrollBar, CellShape::ScrollTrack);
    canvas.Put(bar.col, bar.row, '^', CellRole::ScrollThumb, CellShape::ScrollUp);
    if (bar.height > 1)
        canvas.Put(bar.col, bar.row + bar.height - 1, 'v', CellRole::ScrollThumb,
                   CellShape::ScrollDown);
    if (bar.height > 2)
        canvas.Put(bar.col, ThumbRow(w), '#', CellRole::ScrollThumb, CellShape::ScrollThumb);
}

void TrackScrollBar(HWND hwnd, int, int row) {
    Window* w = LookupWindow(hwnd);
    if (!w || !w->has_vscroll)
        return;
    int top = w->vscroll_rect.row;
    int bottom = top + w->vscroll_rect.height - 1;
    int thumb = ThumbRow(*w);
    WPARAM code;
    if (row == top)
        code = SB_LINEUP;
    else if (row == bottom)
        code = SB_LINEDOWN;
    else if (row < thumb)
        code = SB_PAGEUP;
    else if (row > thumb)
        code = SB_PAGEDOWN;
    else
        code = SB_THUMBTRACK;

    if (code != SB_THUMBTRACK) {
        Scroll(hwnd, code, 0);
        WaitForButtonUp(hwnd, false);
        Scroll(hwnd, SB_ENDSCROLL, 0);
        return;
    }
    w->vscroll.tracking = true;
    w->vscroll.track_pos = w->vscroll.pos;
    POINT up = WaitForButtonUp(hwnd, true);
    if ((w = LookupWindow(hwnd))) {
        int pos = PositionAtRow(*w, up.y);
        w->vscroll.tracking = false;
        DrawFrameNow(*w, w->vscroll_rect);
        Scroll(hwnd, SB_THUMBPOSITION, pos);
        Scroll(hwnd, SB_ENDSCROLL, 0);
    }
}

} // namespace win16

using namespace win16;

void FAR PASCAL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    Window* w = WindowForCall(hWnd, "SetScrollRange");
    if (!w || nBar != SB_VERT)
        return;
    ScrollBarState& bar = w->vscroll;
    bool had_bar = w->has_vscroll;
    bar.min = nMinPos;
    bar.max = nMaxPos;
    bar.pos = InRange(bar, bar.pos);
    if (bRedraw) {
        ShowScrollBar(bar);
        DrawFrameNow(*w, w->vscroll_rect);
    }
    // An empty range takes the bar away and gives its column to the client
    // area, another range brings it back: the window hears its new size.
    CellRect old_client = w->client;
    LayoutNonClient(*w);
    if (w->has_vscroll != had_bar) {
        ShowScrollBar(bar);
        RedrawFrameChanged(*w, old_client);
        if (!(w = LookupWindow(hWnd)))
            return;
        SendMessage(hWnd, WM_SIZE, IsZoomed(hWnd) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELONG(w->client.width, w->client.height));
    }
}

int FAR PASCAL SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
    Window* w = WindowForCall(hWnd, "SetScrollPos");
    if (!w || nBar != SB_VERT)
        return 0;
    ScrollBarState& bar = w->vscroll;
    int old = bar.pos;
    bar.pos = InRange(bar, nPos);
    if (bRedraw) {
        ShowScrollBar(bar);
        DrawFrameNow(*w, w->vscroll_rect);
    }
    return old;
}

int FAR PASCAL GetScrollPos(HWND hWnd, int nBar) {
    Window* w = WindowForCall(hWnd, "GetScrollPos");
    return w && nBar == SB_VERT ? w->vscroll.pos : 0;
}

void FAR PASCAL GetScrollRange(HWND hWnd, int nBar, int FAR* lpMinPos, int FAR* lpMaxPos) {
    Window* w = WindowForCall(hWnd, "GetScrollRange");
    bool ok = w && nBar == SB_VERT;
    if (lpMinPos)
        *lpMinPos = ok ? w->vscroll.min : 0;
    if (lpMaxPos)
        *lpMaxPos = ok ? w->vscroll.max : 0;
}
