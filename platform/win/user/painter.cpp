// Paints every window into the cell grid, bottom window first: the
// background and non-client area of each top-level window, then its
// controls, each drawn by its class.
#include "user/canvas.h"
#include "user/nonclient.h"
#include "user/system_menu.h"
#include "user/user_state.h"

namespace win16 {

namespace {

// Declared ahead because PaintChild and PaintChildren call each other, one level of the window
// tree at a time.
void PaintChildren(Canvas& canvas, const Window& w, CellRole text_role);

void PaintChild(Canvas& parent_client, const Window& child, const Window& parent,
                CellRole text_role) {
    // A child without a class painter still gets its client area blanked, so nothing painted
    // earlier shows through it.
    if (child.cls && child.cls->paint)
        child.cls->paint(parent_client, child, parent, text_role);
    else
        parent_client.inside(child.rect).fill(child.client, ' ', CellRole::Window);
    // Its own children come after the child itself, so they land on top of it.
    Canvas area = parent_client.inside(child.rect);
    PaintChildren(area, child, text_role);
}

void PaintChildren(Canvas& canvas, const Window& w, CellRole text_role) {
    Canvas client = canvas.inside(w.client);
    // Children paint in list order, so where two overlap the later one stays visible. A hidden or
    // dying child takes its whole subtree with it.
    for (HWND handle : w.children) {
        const Window* child = LookupWindow(handle);
        if (child && child->visible && !child->destroying)
            PaintChild(client, *child, w, text_role);
    }
}

void PaintTopLevel(CellGrid& grid, const Window& w, bool active) {
    Canvas canvas = Canvas(grid, CellRect{0, 0, grid.width(), grid.height()}).inside(w.rect);
    // A minimized window gets neither background nor children.
    if (IsIconic(w)) {
        PaintNonClient(canvas, w, active);
        return;
    }
    CellRole background = IsFramed(w) ? CellRole::Dialog : CellRole::Window;
    // The fill covers the whole rectangle, so it must come before the frame and the children or it
    // would wipe them out.
    canvas.fill(w.rect, ' ', background);
    PaintNonClient(canvas, w, active);
    PaintChildren(canvas, w, background);
}

} // namespace

void PaintScreen(CellGrid& grid) {
    grid.clear(CellRole::Desktop);
    HWND active = ActiveWindow();
    for (HWND handle : User().top_level) {
        const Window* w = LookupWindow(handle);
        if (w && w->visible && !w->destroying)
            PaintTopLevel(grid, *w, handle == active);
    }
    // The menu goes last, over all the windows, on a canvas of the whole grid since it may reach
    // outside its window.
    Canvas screen(grid, CellRect{0, 0, grid.width(), grid.height()});
    PaintSystemMenu(screen);
}

} // namespace win16
