#include "user/view_focus.h"

#include <algorithm>

#include "user/dialog.h"
#include "user/focus.h"
#include "user/menu_bar.h"
#include "user/nonclient.h"
#include "user/screen_grid.h"
#include "user/system_menu.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

CellSpan SpanOf(const CellRect& r) {
    return CellSpan{r.col, r.row, r.width, r.height};
}

bool IsListBox(const Window& w) {
    return w.cls && SameName(w.cls->name.c_str(), "listbox");
}

// Whether a child wants the arrow keys, asked only of the stand-in's own
// controls: looking where the user works sends the program's windows no
// message, as nothing of the kind happens on the platform.
bool WantsArrows(const Window& c) {
    return c.cls && c.cls->built_in && (DialogCodeOf(c.handle) & DLGC_WANTARROWS);
}

// The control the active window's keys act on: the focus when it lies in the
// window; else the child it hands its arrows to, as the default window
// procedure does, or in a dialog the button Enter presses.
Window* KeyControl(const Window& active) {
    HWND focus = GetFocus();
    if (focus && focus != active.handle && IsInside(focus, active.handle))
        return LookupWindow(focus);
    for (HWND child : active.children)
        if (Window* c = LookupWindow(child); c && c->visible && WantsArrows(*c))
            return c;
    for (HWND child : active.children)
        if (Window* c = LookupWindow(child); c && c->visible && c->id == IDOK)
            return c;
    return nullptr;
}

// A list box is worked at its selected row, and with none selected at no
// cell (a key selects a row before any acts on one); any other control as a
// whole.
CellRect ControlCells(const Window& c) {
    if (!IsListBox(c))
        return c.rect;
    int top = static_cast<int>(SendMessage(c.handle, LB_GETTOPINDEX, 0, 0));
    int row = static_cast<int>(SendMessage(c.handle, LB_GETCURSEL, 0, 0)) - top;
    if (row < 0 || row >= c.client.height)
        return CellRect{};
    return CellRect{c.client.col, c.client.row + row, c.client.width, 1};
}

// The smallest rectangle that holds both.
CellRect Joined(const CellRect& a, const CellRect& b) {
    int left = std::min(a.col, b.col);
    int top = std::min(a.row, b.row);
    int right = std::max(a.col + a.width, b.col + b.width);
    int bottom = std::max(a.row + a.height, b.row + b.height);
    return CellRect{left, top, right - left, bottom - top};
}

} // namespace

ViewFocus WhereTheUserWorks() {
    Window* w = LookupWindow(ActiveWindow());
    if (!w)
        return ViewFocus{CellSpan{0, 0, ScreenWidth(), ScreenHeight()}, CellSpan{}};
    // The system menu drops from the active window and is shown with it, so
    // that the view stays where the window had it.
    CellRect menu;
    CellRect item;
    if (DroppedSystemMenu(&menu, &item))
        return ViewFocus{SpanOf(Joined(menu, w->rect)), SpanOf(item.width ? item : menu)};
    if (IsIconic(*w))
        return ViewFocus{SpanOf(w->rect), SpanOf(w->rect)};
    if (int selected = MenuBarSelection(w->handle); w->menu && selected >= 0)
        return ViewFocus{SpanOf(w->rect), SpanOf(MenuItemCells(*w, selected))};
    Window* control = KeyControl(*w);
    return ViewFocus{SpanOf(w->rect), control ? SpanOf(ControlCells(*control)) : CellSpan{}};
}

} // namespace win16
