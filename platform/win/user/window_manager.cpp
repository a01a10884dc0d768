// Windows: creation with WM_CREATE inside the call, destruction (WM_DESTROY
// to the window and every descendant, then WM_NCDESTROY from the innermost
// out), showing with WM_SHOWWINDOW and WM_SIZE, and window words.
#include "user/window_manager.h"

#include <algorithm>
#include <cstdint>

#include "user/class_table.h"
#include "user/desktop_icon.h"
#include "user/focus.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/saved_bits.h"
#include "user/screen_grid.h"
#include "user/scroll_bar.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

bool IsChildStyle(DWORD style) {
    return (style & WS_CHILD) != 0;
}

void MoveChildren(Window& w, int dcol, int drow) {
    for (HWND child : w.children) {
        Window* c = LookupWindow(child);
        if (!c)
            continue;
        c->rect.col += dcol;
        c->rect.row += drow;
        LayoutNonClient(*c);
        MoveChildren(*c, dcol, drow);
    }
}

WPARAM SizeType(const Window& w) {
    if (w.style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    return (w.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// The window hears its new size: whether it is restored, minimized or
// maximized, and its client area.
void SendSize(HWND hwnd) {
    if (Window* w = LookupWindow(hwnd))
        SendMessage(hwnd, WM_SIZE, SizeType(*w), MAKELONG(w->client.width, w->client.height));
}

// The window and its descendants: each before its children (pre-order), or
// each after them (post-order).
void CollectTree(HWND hwnd, std::vector<HWND>& tree, bool children_first) {
    Window* w = LookupWindow(hwnd);
    if (!w)
        return;
    if (!children_first)
        tree.push_back(hwnd);
    for (HWND child : w->children)
        CollectTree(child, tree, children_first);
    if (children_first)
        tree.push_back(hwnd);
}

// The window becomes its icon on the desktop; the focus, if it was inside,
// goes: a minimized window holds none, and its keys come as system keys.
void Minimize(Window& w, bool was_shown) {
    if (w.style & WS_MINIMIZE)
        return;
    HWND hwnd = w.handle;
    w.restore_maximized = (w.style & WS_MAXIMIZE) != 0;
    if (!w.restore_maximized)
        w.restore_rect = w.rect;
    w.style = (w.style | WS_MINIMIZE) & ~static_cast<DWORD>(WS_MAXIMIZE);
    CellRect before = w.rect;
    w.rect = IconCells(w);
    LayoutNonClient(w);
    MoveChildren(w, w.rect.col - before.col, w.rect.row - before.row);
    if (GetFocus() && IsInside(GetFocus(), hwnd))
        SetFocus(0);
    if (Window* still = LookupWindow(hwnd))
        RedrawPlaced(*still, before, was_shown, false);
    SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
}

// Back from the icon (maximized, or at its rectangle before), or from
// maximized to that rectangle.  The children move with the window; a window
// back from its icon takes the focus again.
void Restore(Window& w, bool maximized, bool was_shown) {
    HWND hwnd = w.handle;
    bool was_iconic = (w.style & WS_MINIMIZE) != 0;
    CellRect before = w.rect;
    w.style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
    if (maximized) {
        w.rect = CellRect{0, 0, ScreenWidth(), ScreenHeight()};
        w.style |= WS_MAXIMIZE;
    } else {
        w.rect = w.restore_rect;
    }
    LayoutNonClient(w);
    MoveChildren(w, w.rect.col - before.col, w.rect.row - before.row);
    RedrawPlaced(w, before, was_shown, was_iconic);
    SendSize(hwnd);
    if (was_iconic && LookupWindow(hwnd) && (!GetFocus() || !IsInside(GetFocus(), hwnd)))
        SetFocus(hwnd);
}

// From its rectangle to the whole screen.
void Maximize(Window& w, bool was_shown) {
    CellRect old = w.rect;
    w.restore_rect = old;
    w.rect = CellRect{0, 0, ScreenWidth(), ScreenHeight()};
    w.style |= WS_MAXIMIZE;
    LayoutNonClient(w);
    MoveChildren(w, w.rect.col - old.col, w.rect.row - old.row);
    RedrawPlaced(w, old, was_shown, false);
    SendSize(w.handle);
}

} // namespace

void RelayoutMaximized() {
    // Every window that is no child is a top-level one.
    for (HWND top : TopLevelWindows()) {
        Window* w = LookupWindow(top);
        if (!w || IsChildStyle(w->style))
            continue;
        if (w->style & WS_MAXIMIZE) {
            w->rect = CellRect{0, 0, ScreenWidth(), ScreenHeight()};
            LayoutNonClient(*w);
        } else if (IsIconic(*w)) {
            w->rect = IconCells(*w); // the bottom left of the screen
            LayoutNonClient(*w);
        }
    }
    Invalidate();
}

HWND CreateWindowAt(const WindowClassEntry& cls, const char* text, DWORD style,
                    const CellRect& rect, HWND parent, HWND owner, WORD id, HINSTANCE instance) {
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.cls = &cls;
    w.proc = cls.proc;
    w.style = style;
    w.parent = IsChildStyle(style) ? parent : 0;
    w.owner = IsChildStyle(style) ? 0 : owner;
    w.id = id;
    w.instance = instance ? instance : cls.instance;
    w.text = text ? text : "";
    w.rect = rect;
    w.restore_rect = rect;
    w.visible = (style & WS_VISIBLE) != 0;
    if (cls.make_extra)
        w.extra = cls.make_extra();
    if (!IsChildStyle(style) && !cls.menu_name.empty())
        w.menu = FindMenuResource(cls.menu_name.c_str());
    LayoutNonClient(w);

    HWND was_active = ActiveWindow();
    Window& added = AddWindow(std::move(owned));
    HWND handle = added.handle;
    // A shown window paints where it is, whole; a shown top-level window
    // that takes the activation has the caption of the window it took it
    // from drawn at once; a hidden one changes nothing on the screen yet.
    if (IsShownOnScreen(added)) {
        if (!added.parent && SavesBits(added) && !DesktopDirty())
            SaveBitsUnder(added);
        InvalidateCells(added, added.rect, true, true);
        if (Window* before = LookupWindow(was_active);
            before && !added.parent && ActiveWindow() != was_active)
            DrawFrameNow(*before, before->rect);
    }

    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    // A child hears its size at once, and a maximized window its maximizing;
    // a visible child is shown.
    Window* made = LookupWindow(handle);
    if (made && (IsChildStyle(made->style) || (made->style & WS_MAXIMIZE)))
        SendSize(handle);
    if ((made = LookupWindow(handle)) && IsChildStyle(made->style) && made->visible)
        SendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
    return handle;
}

} // namespace win16

using namespace win16;

HWND FAR PASCAL CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                             int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                             HINSTANCE hInstance, LPSTR) {
    const WindowClassEntry* cls = FindClass(lpClassName);
    if (!cls)
        return 0;
    bool child = (dwStyle & WS_CHILD) != 0;
    if (child && !LookupWindow(hWndParent))
        return 0;
    CellRect rect;
    if (child) {
        // Child coordinates are cells of the parent's client area.
        const Window& parent = *LookupWindow(hWndParent);
        rect.col = parent.client.col + (X == CW_USEDEFAULT ? 0 : X);
        rect.row = parent.client.row + (Y == CW_USEDEFAULT ? 0 : Y);
        rect.width = nWidth == CW_USEDEFAULT ? parent.client.width : nWidth;
        rect.height = nHeight == CW_USEDEFAULT ? parent.client.height : nHeight;
    } else if (dwStyle & WS_MAXIMIZE) {
        rect = CellRect{0, 0, ScreenWidth(), ScreenHeight()};
    } else {
        rect.col = X == CW_USEDEFAULT ? 0 : X;
        rect.row = Y == CW_USEDEFAULT ? 0 : Y;
        rect.width = nWidth == CW_USEDEFAULT ? ScreenWidth() : nWidth;
        rect.height = nHeight == CW_USEDEFAULT ? ScreenHeight() : nHeight;
        rect.width = std::min(rect.width, ScreenWidth());
        rect.height = std::min(rect.height, ScreenHeight());
    }
    rect.width = std::max(rect.width, 0);
    rect.height = std::max(rect.height, 0);
    return CreateWindowAt(*cls, lpWindowName, dwStyle, rect, child ? hWndParent : 0,
                          child ? 0 : hWndParent, child ? hMenu : 0, hInstance);
}

BOOL FAR PASCAL DestroyWindow(HWND hWnd) {
    Window* w = WindowForCall(hWnd, "DestroyWindow");
    if (!w || w->destroying)
        return FALSE;
    bool was_shown = IsShownOnScreen(*w);
    HWND was_active = ActiveWindow();
    w->destroying = true;
    w->visible = false; // hidden before its procedure hears of the destruction
    // What it covered shows again: a top-level window gives back what it
    // kept or has the windows under it paint; a child's parent paints there.
    if (!was_shown || DesktopDirty())
        ForgetSavedBits(hWnd);
    else if (!w->parent)
        Uncover(*w, w->rect, true);
    else if (Window* parent = LookupWindow(w->parent))
        InvalidateCells(*parent, w->rect, true, false);

    // Popups owned by the window go first.
    std::vector<HWND> owned;
    for (HWND top : TopLevelWindows())
        if (Window* t = LookupWindow(top); t && t->owner == hWnd)
            owned.push_back(top);
    for (HWND popup : owned)
        DestroyWindow(popup);

    std::vector<HWND> tree, innermost_first;
    CollectTree(hWnd, tree, false);
    CollectTree(hWnd, innermost_first, true);
    for (HWND h : tree)
        if (Window* t = LookupWindow(h))
            t->destroying = true;
    // The focus leaves first, with its WM_KILLFOCUS; then every window of the
    // tree hears WM_DESTROY, the window before its children, and only then
    // WM_NCDESTROY, the children before the window.
    FocusLeavesTree(hWnd);
    for (HWND h : tree)
        if (LookupWindow(h))
            SendMessage(h, WM_DESTROY, 0, 0);
    for (HWND h : innermost_first)
        if (LookupWindow(h))
            SendMessage(h, WM_NCDESTROY, 0, 0);
    for (HWND h : innermost_first) {
        if (!LookupWindow(h))
            continue;
        ForgetWindow(h);
        RemoveWindow(h);
    }
    // The window that is active now shows it in its caption at once.
    if (HWND active = ActiveWindow(); active != was_active && active)
        if (Window* a = LookupWindow(active))
            DrawFrameNow(*a, a->rect);
    return TRUE;
}

BOOL FAR PASCAL ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = WindowForCall(hWnd, "ShowWindow");
    if (!w)
        return FALSE;
    BOOL was_visible = w->visible;
    bool top_level = !(w->style & WS_CHILD);
    bool iconic = (w->style & WS_MINIMIZE) != 0;
    bool minimize = top_level && (nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED);
    bool maximize = top_level && nCmdShow == SW_SHOWMAXIMIZED;
    // A window shown as it is, or restored, hears that it is shown; one that
    // is minimized or maximized on the way does not, as on the platform.
    bool showing = nCmdShow != SW_HIDE;
    if (showing != static_cast<bool>(was_visible) && !minimize && !maximize &&
        !(w->style & WS_MAXIMIZE)) {
        SendMessage(hWnd, WM_SHOWWINDOW, showing, 0);
        if (!(w = LookupWindow(hWnd)))
            return was_visible;
    }
    bool was_shown = IsShownOnScreen(*w);
    CellRect before = w->rect;
    w->visible = showing;
    bool sized = false;
    if (minimize) {
        Minimize(*w, was_shown);
        sized = true;
    } else if (top_level && nCmdShow == SW_RESTORE && (iconic || (w->style & WS_MAXIMIZE))) {
        Restore(*w, iconic && w->restore_maximized, was_shown);
        sized = true;
    } else if (maximize && iconic) {
        Restore(*w, true, was_shown);
        sized = true;
    } else if (maximize && !(w->style & WS_MAXIMIZE)) {
        Maximize(*w, was_shown);
        sized = true;
    }
    if (!(w = LookupWindow(hWnd)))
        return was_visible;
    ShowScrollBar(w->vscroll);
    // Showing a top-level window activates it, which gives it the focus
    // (none while it is an icon).
    if (w->visible && !w->parent && !(w->style & WS_MINIMIZE) &&
        (!GetFocus() || !IsInside(GetFocus(), hWnd)))
        SetFocus(hWnd);
    if (!(w = LookupWindow(hWnd)))
        return was_visible;
    // Shown or hidden in place: drawn at once, before it hears its size.
    if (!sized && showing != static_cast<bool>(was_visible)) {
        if (top_level)
            RedrawPlaced(*w, before, was_shown, iconic);
        else if (showing)
            InvalidateCells(*w, w->rect, true, true);
        else if (Window* parent = LookupWindow(w->parent); parent && was_shown)
            InvalidateCells(*parent, w->rect, true, false);
    }
    // The first show tells the window its size.
    if ((w = LookupWindow(hWnd)) && w->visible && !w->shown_before) {
        w->shown_before = true;
        if (!sized)
            SendSize(hWnd);
    }
    return was_visible;
}

void FAR PASCAL GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window* w = WindowForCall(hWnd, "GetClientRect");
    if (!lpRect)
        return;
    lpRect->left = 0;
    lpRect->top = 0;
    lpRect->right = w ? static_cast<short>(w->client.width) : 0;
    lpRect->bottom = w ? static_cast<short>(w->client.height) : 0;
}

WORD FAR PASCAL GetWindowWord(HWND hWnd, int nIndex) {
    Window* w = WindowForCall(hWnd, "GetWindowWord");
    if (!w)
        return 0;
    switch (nIndex) {
    case GWW_HINSTANCE:
        return w->instance;
    case GWW_ID:
        return w->id;
    case GWW_HWNDPARENT:
        return w->parent ? w->parent : w->owner;
    default:
        return 0;
    }
}

// The style as the window has it now: WS_VISIBLE while it is shown, and
// WS_MINIMIZE or WS_MAXIMIZE while it is so.
LONG FAR PASCAL GetWindowLong(HWND hWnd, int nIndex) {
    Window* w = WindowForCall(hWnd, "GetWindowLong");
    if (!w || nIndex != GWL_STYLE)
        return 0;
    DWORD style = (w->style & ~static_cast<DWORD>(WS_VISIBLE)) | (w->visible ? WS_VISIBLE : 0);
    return static_cast<LONG>(style);
}

int FAR PASCAL GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount) {
    Window* w = WindowForCall(hWnd, "GetWindowText");
    if (!lpString || nMaxCount <= 0)
        return 0;
    std::size_t length = w ? std::min(w->text.size(), static_cast<std::size_t>(nMaxCount - 1)) : 0;
    if (length)
        w->text.copy(lpString, length);
    lpString[length] = '\0';
    return static_cast<int>(length);
}

int FAR PASCAL GetWindowTextLength(HWND hWnd) {
    Window* w = WindowForCall(hWnd, "GetWindowTextLength");
    return w ? static_cast<int>(w->text.size()) : 0;
}

HWND FAR PASCAL GetParent(HWND hWnd) {
    Window* w = LookupWindow(hWnd);
    return w ? (w->parent ? w->parent : w->owner) : 0;
}

BOOL FAR PASCAL IsIconic(HWND hWnd) {
    Window* w = WindowForCall(hWnd, "IsIconic");
    return w && win16::IsIconic(*w);
}

BOOL FAR PASCAL IsZoomed(HWND hWnd) {
    Window* w = WindowForCall(hWnd, "IsZoomed");
    return w && !(w->style & WS_CHILD) && (w->style & WS_MAXIMIZE);
}

BOOL FAR PASCAL IsWindow(HWND hWnd) {
    return LookupWindow(hWnd) != nullptr;
}

HICON FAR PASCAL LoadIcon(HINSTANCE, LPCSTR lpIconName) {
    auto value = reinterpret_cast<std::uintptr_t>(lpIconName);
    if (value <= 0xFFFF)
        return static_cast<HICON>(0x7000 | (value & 0x0FFF)); // a system icon
    return IconHandleOf(FindIconResource(lpIconName));
}

HCURSOR FAR PASCAL LoadCursor(HINSTANCE, LPCSTR lpCursorName) {
    auto value = reinterpret_cast<std::uintptr_t>(lpCursorName);
    return static_cast<HCURSOR>(value <= 0xFFFF ? 0x7800 | (value & 0x07FF) : 0x7801);
}
