// Update regions, the paint message and BeginPaint/EndPaint.  A window's
// update region is kept as the smallest rectangle of screen cells holding
// every part invalidated since it last painted.
#include "user/paint.h"

#include <algorithm>

#include "screen/backend.h"
#include "user/nonclient.h"
#include "user/saved_bits.h"
#include "user/screen_grid.h"
#include "user/system_menu.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

bool IsEmpty(const CellRect& r) {
    return r.width <= 0 || r.height <= 0;
}

CellRect Intersection(const CellRect& a, const CellRect& b) {
    int col = std::max(a.col, b.col);
    int row = std::max(a.row, b.row);
    int right = std::min(a.col + a.width, b.col + b.width);
    int bottom = std::min(a.row + a.height, b.row + b.height);
    return CellRect{col, row, std::max(right - col, 0), std::max(bottom - row, 0)};
}

CellRect Union(const CellRect& a, const CellRect& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    int col = std::min(a.col, b.col);
    int row = std::min(a.row, b.row);
    int right = std::max(a.col + a.width, b.col + b.width);
    int bottom = std::max(a.row + a.height, b.row + b.height);
    return CellRect{col, row, right - col, bottom - row};
}

CellRect Screen() {
    const CellGrid& grid = ScreenGrid();
    return CellRect{0, 0, grid.Width(), grid.Height()};
}

// Shown: visible, not being destroyed, and so are all its ancestors.
bool IsShown(const Window& w) {
    for (const Window* a = &w; a; a = LookupWindow(a->parent))
        if (!a->visible || a->destroying)
            return false;
    return true;
}

// The grid follows the back end's size; a new size paints everything again.
void FollowScreenSize() {
    CellGrid& grid = ScreenGrid();
    Backend* backend = CurrentBackend();
    if (backend && (grid.Width() != backend->Width() || grid.Height() != backend->Height())) {
        grid.Resize(backend->Width(), backend->Height());
        Invalidate();
    }
}

CellRect ParentClient(const Window& w);

// What of the screen the window may paint: its rectangle, cut to its
// parent's client area.
CellRect ClipOf(const Window& w) {
    const Window* parent = LookupWindow(w.parent);
    return Intersection(parent ? ParentClient(w) : Screen(), w.rect);
}

CellRect ParentClient(const Window& w) {
    const Window* parent = LookupWindow(w.parent);
    return parent ? Intersection(ClipOf(*parent), parent->client) : Screen();
}

// The cells of the shown top-level windows above the window's own.
std::vector<CellRect> CoveredCells(const Window& w) {
    std::vector<CellRect> covered;
    HWND top = TopLevelOf(w.handle);
    const auto& order = TopLevelWindows();
    auto at = std::find(order.begin(), order.end(), top);
    if (at == order.end())
        return covered;
    for (auto it = at + 1; it != order.end(); ++it)
        if (const Window* above = LookupWindow(*it); above && IsShown(*above))
            covered.push_back(above->rect);
    return covered;
}

// The shown top-level windows above the window's own.
std::vector<HWND> WindowsAbove(const Window& w) {
    std::vector<HWND> above;
    HWND top = TopLevelOf(w.handle);
    const auto& order = TopLevelWindows();
    auto at = std::find(order.begin(), order.end(), top);
    if (at == order.end())
        return above;
    for (auto it = at + 1; it != order.end(); ++it)
        if (const Window* a = LookupWindow(*it); a && IsShown(*a))
            above.push_back(*it);
    return above;
}

HWND FirstToPaint(HWND hwnd) {
    const Window* w = LookupWindow(hwnd);
    if (!w || !w->visible || w->destroying)
        return 0;
    if (!IsEmpty(w->update))
        return hwnd;
    for (HWND child : w->children)
        if (HWND found = FirstToPaint(child))
            return found;
    return 0;
}

bool SameCells(const CellRect& a, const CellRect& b) {
    return a.col == b.col && a.row == b.row && a.width == b.width && a.height == b.height;
}

void MarkWhole(Window& w) {
    if (!IsShown(w))
        return;
    w.update = w.rect;
    w.frame_pending = true;
    w.erase_pending = true;
    for (HWND child : w.children)
        if (Window* c = LookupWindow(child))
            MarkWhole(*c);
}

// Takes the cells out of the window's update region and its children's, as
// they were put in together.  The region is one rectangle: it goes when the
// cells cover it.
void ValidateCells(Window& w, const CellRect& cells) {
    if (IsEmpty(w.update) || SameCells(Intersection(cells, w.update), w.update)) {
        w.update = CellRect{};
        w.erase_pending = false;
        w.frame_pending = false;
    }
    for (HWND child : w.children)
        if (Window* c = LookupWindow(child))
            ValidateCells(*c, cells);
}

} // namespace

bool IsShownOnScreen(const Window& w) {
    return IsShown(w);
}

void Invalidate() {
    MarkDesktopDirty();
    ForgetAllSavedBits();
    for (HWND top : TopLevelWindows())
        if (Window* w = LookupWindow(top))
            MarkWhole(*w);
}

void InvalidateCells(Window& w, const CellRect& cells, bool erase, bool frame) {
    if (!IsShown(w))
        return;
    CellRect cut = Intersection(cells, w.rect);
    if (IsEmpty(cut))
        return;
    w.update = Union(w.update, cut);
    w.erase_pending = w.erase_pending || erase;
    w.frame_pending = w.frame_pending || frame;
    for (HWND child : w.children)
        if (Window* c = LookupWindow(child))
            InvalidateCells(*c, cut, true, true);
}

void Uncover(Window& w, const CellRect& before, bool in_place) {
    // A window that kept the cells under it and went from where it was puts
    // them back, and the windows under it have nothing to paint.
    if (in_place && SameCells(before, w.rect)) {
        std::vector<HWND> above = WindowsAbove(w);
        std::vector<CellRect> above_cells;
        for (HWND a : above)
            above_cells.push_back(LookupWindow(a)->rect);
        if (RestoreSavedBits(w, above_cells)) {
            // What those above kept of this window is gone with it.
            for (HWND a : above)
                if (const Window* up = LookupWindow(a))
                    if (!IsEmpty(Intersection(up->rect, before)))
                        ForgetSavedBits(a);
            return;
        }
    }
    ForgetSavedBits(w.handle);
    ScreenGrid().Fill(before.col, before.row, before.width, before.height, ' ', CellRole::Desktop);
    NoteCellsChanged(before);
    for (HWND top : TopLevelWindows())
        if (Window* other = LookupWindow(top); other && other != &w)
            InvalidateCells(*other, before, true, true);
}

void RedrawPlaced(Window& w, const CellRect& before, bool was_shown, bool was_iconic) {
    FollowScreenSize();
    bool shown = IsShown(w);
    bool moved = !SameCells(before, w.rect) || was_iconic != IsIconic(w);
    // The cells it left show the desktop again, and whatever other window
    // lies there paints them.
    if (was_shown && (moved || !shown) && !DesktopDirty())
        Uncover(w, before, !moved);
    else if (moved || !shown)
        ForgetSavedBits(w.handle);
    if (!shown)
        return;
    if (DesktopDirty())
        NextWindowToPaint(); // the desktop under it first
    // A window that keeps what lies under it takes it before it is drawn.
    if ((!was_shown || moved) && SavesBits(w))
        SaveBitsUnder(w);
    // A window new on the screen or moved paints whole, its children too; an
    // icon is all frame.  Else what its client area shows stays.
    if ((!was_shown || moved) && !IsIconic(w))
        MarkWhole(w);
    // The frame is drawn and the background erased at once, not by
    // BeginPaint: the window's own WM_PAINT comes later, without an erase.
    HWND hwnd = w.handle;
    bool erase = w.erase_pending && !IsIconic(w);
    w.frame_pending = false;
    w.erase_pending = false;
    w.painting = w.rect;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if (erase && LookupWindow(hwnd))
        SendMessage(hwnd, WM_ERASEBKGND, hwnd, 0);
    if (Window* still = LookupWindow(hwnd))
        still->painting = CellRect{};
}

void RedrawFrameChanged(Window& w, const CellRect& old_client) {
    if (!IsShown(w))
        return;
    if (DesktopDirty())
        NextWindowToPaint(); // the desktop under it first
    bool grown = !SameCells(Intersection(w.client, old_client), w.client);
    if (grown)
        InvalidateCells(w, w.client, true, false);
    HWND hwnd = w.handle;
    w.frame_pending = false;
    if (grown)
        w.erase_pending = false;
    CellRect painting = w.painting;
    w.painting = w.rect;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if (grown && LookupWindow(hwnd))
        SendMessage(hwnd, WM_ERASEBKGND, hwnd, 0);
    if (Window* still = LookupWindow(hwnd))
        still->painting = painting;
}

void DrawFrameNow(Window& w, const CellRect& cells) {
    if (w.parent) {
        InvalidateCells(w, cells, false, true);
        return;
    }
    // With the desktop to be cleared, every window paints anew anyway.
    if (!IsShown(w) || DesktopDirty())
        return;
    FollowScreenSize();
    CellRect painting = w.painting;
    w.painting = cells;
    PaintFrameOf(w);
    w.painting = painting;
}

HWND NextWindowToPaint() {
    FollowScreenSize();
    if (DesktopDirty()) {
        ScreenGrid().Clear(CellRole::Desktop);
        ForgetAllSavedBits();
        DesktopCleared();
    }
    for (HWND top : TopLevelWindows())
        if (HWND found = FirstToPaint(top))
            return found;
    return 0;
}

void DeliverPaints() {
    while (HWND hwnd = NextWindowToPaint()) {
        SendMessage(hwnd, WM_PAINT, 0, 0);
        // A procedure that paints without BeginPaint leaves its region; it
        // is dropped here, so that the screen can still be shown.
        if (Window* w = LookupWindow(hwnd)) {
            w->update = CellRect{};
            w->erase_pending = false;
            w->frame_pending = false;
        }
    }
}

const CellGrid& ScreenShown() {
    CellRect menu, item;
    if (!DroppedSystemMenu(&menu, &item))
        return ScreenGrid();
    // The menu goes on a copy: the windows' cells under it stay as they are,
    // and are shown again when it goes, with nothing to paint.
    static CellGrid shown;
    shown = ScreenGrid();
    Canvas screen(shown, CellRect{0, 0, shown.Width(), shown.Height()});
    PaintSystemMenu(screen);
    return shown;
}

Canvas WindowCanvas(const Window& w) {
    return Canvas(ScreenGrid(), Intersection(ClipOf(w), w.painting), CoveredCells(w));
}

Canvas ParentClientCanvas(const Window& w) {
    return Canvas(ScreenGrid(), ParentClient(w), CoveredCells(w));
}

CellRole BackgroundOf(const Window& w) {
    const Window* top = LookupWindow(TopLevelOf(w.handle));
    return top && IsFramed(*top) ? CellRole::Dialog : CellRole::Window;
}

void PaintControl(HWND hwnd, ControlPainter paint) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    const Window* w = LookupWindow(hwnd);
    const Window* parent = w ? LookupWindow(w->parent) : nullptr;
    if (w && parent) {
        Canvas canvas = ParentClientCanvas(*w);
        paint(canvas, *w, *parent, BackgroundOf(*w));
    }
    EndPaint(hwnd, &ps);
}

} // namespace win16

using namespace win16;

void FAR PASCAL InvalidateRect(HWND hWnd, const RECT FAR* lpRect, BOOL bErase) {
    if (!hWnd) {
        Invalidate(); // the whole screen, as for the desktop window
        return;
    }
    Window* w = WindowForCall(hWnd, "InvalidateRect");
    if (!w)
        return;
    CellRect cells = w->client;
    if (lpRect)
        cells = Intersection(cells,
                             CellRect{w->client.col + lpRect->left, w->client.row + lpRect->top,
                                      lpRect->right - lpRect->left, lpRect->bottom - lpRect->top});
    InvalidateCells(*w, cells, bErase != 0, false);
}

void FAR PASCAL ValidateRect(HWND hWnd, const RECT FAR* lpRect) {
    Window* w = WindowForCall(hWnd, "ValidateRect");
    if (!w)
        return;
    CellRect cells = w->rect;
    if (lpRect)
        cells = CellRect{w->client.col + lpRect->left, w->client.row + lpRect->top,
                         lpRect->right - lpRect->left, lpRect->bottom - lpRect->top};
    ValidateCells(*w, cells);
}

void FAR PASCAL UpdateWindow(HWND hWnd) {
    Window* w = WindowForCall(hWnd, "UpdateWindow");
    if (!w)
        return;
    FollowScreenSize();
    if (!IsShown(*w))
        return;
    if (DesktopDirty())
        NextWindowToPaint(); // the desktop under it first
    // The window and then each of its children with something to paint, as
    // a parent's paint may cover them.
    if (!IsEmpty(w->update))
        SendMessage(hWnd, WM_PAINT, 0, 0);
    if ((w = LookupWindow(hWnd))) {
        std::vector<HWND> children = w->children;
        for (HWND child : children)
            if (LookupWindow(child))
                UpdateWindow(child);
    }
}

HDC FAR PASCAL BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Window* w = WindowForCall(hWnd, "BeginPaint");
    if (!w || !lpPaint)
        return 0;
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = hWnd; // a window's display context is named by the window
    w->painting = w->update;
    bool frame = w->frame_pending;
    bool erase = w->erase_pending;
    w->update = CellRect{};
    w->frame_pending = false;
    w->erase_pending = false;
    if (frame)
        SendMessage(hWnd, WM_NCPAINT, 1, 0);
    if (erase && (w = LookupWindow(hWnd)))
        lpPaint->fErase = SendMessage(hWnd, WM_ERASEBKGND, lpPaint->hdc, 0) == 0;
    if ((w = LookupWindow(hWnd))) {
        CellRect client = Intersection(w->painting, w->client);
        lpPaint->rcPaint.left = static_cast<short>(client.col - w->client.col);
        lpPaint->rcPaint.top = static_cast<short>(client.row - w->client.row);
        lpPaint->rcPaint.right = static_cast<short>(lpPaint->rcPaint.left + client.width);
        lpPaint->rcPaint.bottom = static_cast<short>(lpPaint->rcPaint.top + client.height);
    }
    return lpPaint->hdc;
}

void FAR PASCAL EndPaint(HWND hWnd, const PAINTSTRUCT FAR*) {
    if (Window* w = LookupWindow(hWnd))
        w->painting = CellRect{};
}
