// Mouse work on a window's own vertical scroll bar: the arrows step a line,
// the track above or below the thumb steps a page, and the thumb can be
// dragged.  Every action ends with SB_ENDSCROLL when the button comes up.
#include <algorithm>

#include "screen/backend.h"
#include "user/user_state.h"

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

void Scroll(HWND hwnd, WPARAM code, int pos) {
    SendMessage(hwnd, WM_VSCROLL, code, MAKELONG(pos, 0));
}

// Waits for the button to come up and gives its cell.
InputEvent WaitForButtonUp(HWND hwnd, bool dragging) {
    for (;;) {
        InputEvent event = WaitForInput();
        if (event.kind == InputEvent::Kind::MouseUp)
            return event;
        if (dragging && event.kind == InputEvent::Kind::MouseMove) {
            Window* w = LookupWindow(hwnd);
            if (!w)
                continue;
            int pos = PositionAtRow(*w, event.row);
            w->vscroll.track_pos = pos;
            Invalidate();
            Scroll(hwnd, SB_THUMBTRACK, pos);
        }
    }
}

} // namespace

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
    InputEvent up = WaitForButtonUp(hwnd, true);
    if ((w = LookupWindow(hwnd))) {
        int pos = PositionAtRow(*w, up.row);
        w->vscroll.tracking = false;
        Invalidate();
        Scroll(hwnd, SB_THUMBPOSITION, pos);
        Scroll(hwnd, SB_ENDSCROLL, 0);
    }
}

} // namespace win16
