// Classes and windows: registration, creation with WM_CREATE inside the
// call, destruction with WM_DESTROY for the window and its children, showing,
// focus and window words.
#include <algorithm>
#include <cstdint>

#include "user/desktop_icon.h"
#include "user/nonclient.h"
#include "user/scroll_bar.h"
#include "user/user_state.h"

namespace win16 {

namespace {

bool IsChildStyle(DWORD style) {
    return (style & WS_CHILD) != 0;
}

HWND NewHandle() {
    UserState& state = User();
    while (state.next_handle == 0 || state.windows.count(state.next_handle))
        ++state.next_handle;
    return state.next_handle++;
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

// The window becomes its icon on the desktop; the focus, if it was inside,
// stays on the window itself.
void Minimize(Window& w) {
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
    Invalidate();
    if (User().focus && IsInside(User().focus, hwnd))
        SetFocus(hwnd);
    SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
}

// Back from the icon (maximized, or at its rectangle before), or from
// maximized to that rectangle.  The children move with the window.
void Restore(Window& w, bool maximized) {
    HWND hwnd = w.handle;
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
    Invalidate();
    SendMessage(hwnd, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELONG(w.client.width, w.client.height));
}

} // namespace

void RelayoutMaximized() {
    for (auto& [handle, w] : User().windows) {
        if (IsChildStyle(w->style))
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
    UserState& state = User();
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.handle = NewHandle();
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

    HWND handle = w.handle;
    state.windows.emplace(handle, std::move(owned));
    if (w.parent) {
        if (Window* p = LookupWindow(w.parent))
            p->children.push_back(handle);
    } else {
        state.top_level.push_back(handle);
    }
    Invalidate();

    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    return handle;
}

} // namespace win16

using namespace win16;

BOOL FAR PASCAL RegisterClass(const WNDCLASS FAR* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpszClassName || !lpWndClass->lpfnWndProc)
        return FALSE;
    if (FindClass(lpWndClass->lpszClassName))
        return FALSE; // Windows refuses a second class of the same name
    WindowClassEntry cls;
    cls.name = lpWndClass->lpszClassName;
    cls.proc = lpWndClass->lpfnWndProc;
    cls.instance = lpWndClass->hInstance;
    cls.icon = lpWndClass->hIcon;
    if (lpWndClass->lpszMenuName &&
        reinterpret_cast<std::uintptr_t>(lpWndClass->lpszMenuName) > 0xFFFF)
        cls.menu_name = lpWndClass->lpszMenuName;
    User().classes.push_back(cls);
    return TRUE;
}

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
    UserState& state = User();
    w->destroying = true;
    w->visible = false; // hidden before its procedure hears of the destruction
    Invalidate();

    // Popups owned by the window go first.
    std::vector<HWND> owned;
    for (HWND top : state.top_level)
        if (Window* t = LookupWindow(top); t && t->owner == hWnd)
            owned.push_back(top);
    for (HWND popup : owned)
        DestroyWindow(popup);

    if (state.focus && IsInside(state.focus, hWnd))
        state.focus = 0;
    SendMessage(hWnd, WM_DESTROY, 0, 0);

    if ((w = LookupWindow(hWnd))) {
        std::vector<HWND> children = w->children;
        for (HWND child : children)
            DestroyWindow(child);
        SendMessage(hWnd, WM_NCDESTROY, 0, 0);
    }
    if ((w = LookupWindow(hWnd))) {
        if (Window* p = LookupWindow(w->parent))
            std::erase(p->children, hWnd);
        std::erase(state.top_level, hWnd);
        std::erase(state.modal, hWnd);
        if (state.capture == hWnd)
            state.capture = 0;
        if (state.focus == hWnd)
            state.focus = 0;
        state.windows.erase(hWnd);
    }
    return TRUE;
}

BOOL FAR PASCAL ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = WindowForCall(hWnd, "ShowWindow");
    if (!w)
        return FALSE;
    BOOL was_visible = w->visible;
    w->visible = nCmdShow != SW_HIDE;
    bool top_level = !(w->style & WS_CHILD);
    bool iconic = (w->style & WS_MINIMIZE) != 0;
    if (top_level && (nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED)) {
        Minimize(*w);
    } else if (top_level && nCmdShow == SW_RESTORE && (iconic || (w->style & WS_MAXIMIZE))) {
        Restore(*w, iconic && w->restore_maximized);
    } else if (top_level && nCmdShow == SW_SHOWMAXIMIZED && iconic) {
        Restore(*w, true);
    } else if (nCmdShow == SW_SHOWMAXIMIZED && top_level) {
        CellRect old = w->rect;
        if (!(w->style & WS_MAXIMIZE))
            w->restore_rect = old;
        w->rect = CellRect{0, 0, ScreenWidth(), ScreenHeight()};
        w->style |= WS_MAXIMIZE;
        LayoutNonClient(*w);
        MoveChildren(*w, w->rect.col - old.col, w->rect.row - old.row);
    }
    if (!(w = LookupWindow(hWnd)))
        return was_visible;
    ShowScrollBar(w->vscroll);
    // Showing a top-level window activates it, which gives it the focus.
    if (w->visible && !w->parent && (!User().focus || !IsInside(User().focus, hWnd)))
        SetFocus(hWnd);
    Invalidate();
    return was_visible;
}

void FAR PASCAL UpdateWindow(HWND) {
    // Painting happens whenever the program waits for input.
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

HWND FAR PASCAL GetFocus(void) {
    return User().focus;
}

HWND FAR PASCAL SetFocus(HWND hWnd) {
    UserState& state = User();
    HWND old = state.focus;
    if (hWnd && !WindowForCall(hWnd, "SetFocus"))
        return 0;
    if (hWnd == old)
        return old;
    state.focus = hWnd;
    Invalidate();
    if (LookupWindow(old))
        SendMessage(old, WM_KILLFOCUS, hWnd, 0);
    if (hWnd && User().focus == hWnd)
        SendMessage(hWnd, WM_SETFOCUS, old, 0);
    return old;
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
