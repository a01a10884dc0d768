// A window as USER keeps it: what every window has (class, style, place,
// text, family), the non-client parts the default window procedure draws and
// works (menu bar, vertical scroll bar), and the extra data its class asks
// for, which only that class's own code reads.
#ifndef WIN16_WINDOW_H
#define WIN16_WINDOW_H

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "screen/cell_grid.h"
#include "user/resource_table.h"

namespace win16 {

struct Window;

// A rectangle of screen cells.
struct CellRect {
    int col = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    bool Contains(int c, int r) const {
        return c >= col && r >= row && c < col + width && r < row + height;
    }
};

// The window's extra bytes: each built-in class keeps its own state here.
struct WindowExtra {
    virtual ~WindowExtra() = default;
};

struct WindowClassEntry {
    std::string name;
    WINDOWPROC proc = nullptr;
    HINSTANCE instance = 0;
    std::string menu_name;
    HICON icon = 0; // what a minimized window of the class shows
    // WM_ERASEBKGND clears the client area; USER's own controls paint every
    // cell of theirs and leave the background to their parent.
    bool erases_background = true;
    // A window of the class keeps the cells under it while it is up
    // (CS_SAVEBITS; the dialog class does).
    bool saves_bits = false;
    std::unique_ptr<WindowExtra> (*make_extra)() = nullptr;
    bool built_in = false; // one of USER's own classes, not a program's
};

// A window's own scroll bar: 0 to 100 until the program sets a range, as on
// the platform; an empty range (min == max) hides it.
struct ScrollBarState {
    int min = 0;
    int max = 100;
    int pos = 0;
    bool tracking = false; // the thumb is being dragged
    int track_pos = 0;     // where the dragged thumb is shown
    // What the screen shows: a change made without redrawing is not shown
    // until the next redrawing change or until the window is shown.
    int shown_min = 0;
    int shown_max = 100;
    int shown_pos = 0;
};

struct Window {
    HWND handle = 0;
    const WindowClassEntry* cls = nullptr;
    WINDOWPROC proc = nullptr;
    DWORD style = 0;
    HWND parent = 0; // child windows
    HWND owner = 0;  // popups, dialogs and boxes
    WORD id = 0;
    HINSTANCE instance = 0;
    std::string text;
    CellRect rect;   // whole window, screen cells; its icon's cells when minimized
    CellRect client; // client area, screen cells
    // Where a minimized or maximized window goes back to when restored.
    CellRect restore_rect;
    bool restore_maximized = false;
    bool visible = false;
    bool shown_before = false; // ShowWindow has shown it once (and sent it its size)
    bool destroying = false;
    const MenuResource* menu = nullptr;
    int menu_bar_row = 0; // the row of its menu bar, laid out with the non-client area
    bool has_vscroll = false;
    ScrollBarState vscroll;
    CellRect vscroll_rect;
    std::vector<HWND> children;
    // The part waiting for WM_PAINT, screen cells (none while empty), and
    // whether BeginPaint is to send WM_NCPAINT and WM_ERASEBKGND first.
    CellRect update;
    bool frame_pending = false;
    bool erase_pending = false;
    CellRect painting; // what the WM_PAINT under way paints, between BeginPaint and EndPaint
    std::unique_ptr<WindowExtra> extra;
};

// The extra data of a window of a built-in class, as that class made it.
template <typename Extra> Extra* ExtraOf(Window* w) {
    return w ? dynamic_cast<Extra*>(w->extra.get()) : nullptr;
}
template <typename Extra> const Extra* ExtraOf(const Window& w) {
    return dynamic_cast<const Extra*>(w.extra.get());
}

template <typename Extra> std::unique_ptr<WindowExtra> MakeExtra() {
    return std::make_unique<Extra>();
}

} // namespace win16

#endif
