// The default work for messages a window procedure does not handle.
#include <algorithm>

#include "kernel/trace.h"
#include "user/dialog.h"
#include "user/focus.h"
#include "user/menu_bar.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/scroll_bar.h"
#include "user/system_menu.h"
#include "user/window_tree.h"

using namespace win16;

namespace {

bool IsNavigationKey(WPARAM vk) {
    return vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END;
}

// Our convention for a top-level window whose list box has not been given the
// focus yet: the child that wants the arrow keys still gets them.
HWND FirstListBoxChild(const Window& w) {
    for (HWND child : w.children)
        if (Window* c = LookupWindow(child);
            c && c->visible && (DialogCodeOf(child) & DLGC_WANTARROWS))
            return child;
    return 0;
}

// Messages that come to the default procedure in the ordinary course of
// things and need nothing from it; any other is one the stand-in does not
// know, which a trace reports.
bool NeedsNoDefaultWork(WORD message) {
    switch (message) {
    case WM_NULL:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETREDRAW:
    case WM_SHOWWINDOW:
    case WM_GETDLGCODE:
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_VSCROLL:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return true;
    default:
        return false;
    }
}

void KeyScroll(HWND hwnd, WPARAM vk) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    WPARAM code =
        vk == VK_PRIOR ? (ctrl ? SB_PAGEUP : SB_LINEUP) : (ctrl ? SB_PAGEDOWN : SB_LINEDOWN);
    SendMessage(hwnd, WM_VSCROLL, code, 0);
    SendMessage(hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
}

} // namespace

// The non-client cells of a top-level window on its background, then what
// the frame shows there; an icon is its picture and caption alone.
void win16::PaintFrameOf(const Window& w) {
    Canvas canvas = WindowCanvas(w);
    if (!IsIconic(w)) {
        CellRole background = BackgroundOf(w);
        const CellRect& r = w.rect;
        const CellRect& c = w.client;
        canvas.Fill(CellRect{r.col, r.row, r.width, c.row - r.row}, ' ', background);
        canvas.Fill(CellRect{r.col, c.row + c.height, r.width, r.row + r.height - c.row - c.height},
                    ' ', background);
        canvas.Fill(CellRect{r.col, c.row, c.col - r.col, c.height}, ' ', background);
        canvas.Fill(CellRect{c.col + c.width, c.row, r.col + r.width - c.col - c.width, c.height},
                    ' ', background);
    }
    PaintNonClient(canvas, w, w.handle == ActiveWindow());
    if (w.menu && !IsIconic(w))
        PaintMenuBar(canvas, w);
}

LONG FAR PASCAL DefWindowProc(HWND hWnd, WORD wMsg, WPARAM wParam, LPARAM lParam) {
    Window* w = LookupWindow(hWnd);
    if (!w)
        return 0;
    switch (wMsg) {
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;

    case WM_SYSCOMMAND:
        // A child's menu key works the menus of the window it belongs to.
        if (w->parent && (wParam & 0xFFF0) == SC_KEYMENU)
            return DefWindowProc(TopLevelOf(hWnd), wMsg, wParam, lParam);
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hWnd, WM_CLOSE, 0, 0);
            break;
        case SC_MOUSEMENU:
            // A click on the menu bar chooses its item; on the system-menu
            // box it drops the system menu.  The low four bits carry where
            // the click was, as the platform uses them.
            if ((wParam & 0x000F) == HTMENU) {
                if (int index = MenuItemAt(*w, LOWORD(lParam)); index >= 0)
                    ChooseMenuItem(hWnd, *w, index);
            } else {
                TrackSystemMenu(hWnd, false);
            }
            break;
        case SC_VSCROLL:
            TrackScrollBar(hWnd, LOWORD(lParam), HIWORD(lParam));
            break;
        case SC_KEYMENU:
            // Alt+Space drops the system menu; so does any menu key on an icon.
            if (LOWORD(lParam) == ' ' || (IsIconic(*w) && LOWORD(lParam) == 0))
                TrackSystemMenu(hWnd, true);
            else if (IsIconic(*w))
                break;
            else if (LOWORD(lParam) == 0)
                RunMenuBarFromKeyboard(hWnd);
            else
                MenuBarMnemonic(hWnd, static_cast<char>(LOWORD(lParam)));
            break;
        case SC_MINIMIZE:
            ShowWindow(hWnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hWnd, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(hWnd, SW_RESTORE);
            break;
        default:
            break; // no moving, sizing or task list on a screen of cells
        }
        return 0;

    // System keys stay with the window that has them: Alt+F4 closes the
    // window it belongs to, F10 works that window's menu bar, and a system
    // character becomes the window's own menu key (for a child, its
    // top-level window's menus, above).
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && AltWasDown(lParam))
            SendMessage(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_F10)
            SendMessage(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;

    case WM_SYSCHAR:
        if (!w->parent && IsIconic(*w) && wParam == '\r')
            SendMessage(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0); // Enter on an icon
        else
            SendMessage(hWnd, WM_SYSCOMMAND, SC_KEYMENU, MAKELONG(wParam, 0));
        return 0;

    case WM_KEYDOWN:
        if ((wParam == VK_PRIOR || wParam == VK_NEXT) && w->has_vscroll) {
            KeyScroll(hWnd, wParam);
        } else if (w->parent && (wParam == VK_PRIOR || wParam == VK_NEXT)) {
            return SendMessage(w->parent, wMsg, wParam, lParam);
        } else if (!w->parent && IsNavigationKey(wParam)) {
            if (HWND list = FirstListBoxChild(*w))
                return SendMessage(list, wMsg, wParam, lParam);
        }
        return 0;

    case WM_CHAR:
        // Typed characters go the same way, to a list box that wants them.
        if (!w->parent)
            if (HWND list = FirstListBoxChild(*w); list && (DialogCodeOf(list) & DLGC_WANTCHARS))
                return SendMessage(list, wMsg, wParam, lParam);
        return 0;

    // A press on a part of the frame becomes the system command of that part.
    case WM_NCLBUTTONDOWN:
        switch (wParam) {
        case HTVSCROLL:
            SendMessage(hWnd, WM_SYSCOMMAND, SC_VSCROLL | HTVSCROLL, lParam);
            break;
        case HTSYSMENU:
            SendMessage(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
            break;
        case HTMINBUTTON:
            SendMessage(hWnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
            break;
        case HTMAXBUTTON:
            SendMessage(hWnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE,
                        lParam);
            break;
        case HTMENU:
            SendMessage(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
            break;
        default:
            break;
        }
        return 0;

    case WM_NCLBUTTONDBLCLK:
        // A double click on the system-menu box closes the window; on an
        // icon it brings the window back.  The scroll bar takes the second
        // press as a press.
        if (wParam == HTSYSMENU)
            SendMessage(hWnd, WM_SYSCOMMAND, IsIconic(*w) ? SC_RESTORE : SC_CLOSE, lParam);
        else if (wParam == HTVSCROLL)
            SendMessage(hWnd, WM_SYSCOMMAND, SC_VSCROLL | HTVSCROLL, lParam);
        return 0;

    case WM_SETTEXT: {
        const char* text = static_cast<const char*>(FarPointer(lParam));
        w->text = text ? text : "";
        // A control shows its text in itself, a top-level window in its
        // caption's row, or an icon under its plate.
        if (w->parent)
            InvalidateRect(hWnd, nullptr, TRUE);
        else if (IsIconic(*w))
            InvalidateCells(*w, w->rect, false, true);
        else
            InvalidateCells(*w, CellRect{w->rect.col, w->rect.row, w->rect.width, 1}, false, true);
        return TRUE;
    }

    case WM_GETTEXT: {
        char* buffer = static_cast<char*>(FarPointer(lParam));
        if (!buffer || wParam == 0)
            return 0;
        std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1u);
        w->text.copy(buffer, n);
        buffer[n] = '\0';
        return static_cast<std::int32_t>(n);
    }

    case WM_GETTEXTLENGTH:
        return static_cast<std::int32_t>(w->text.size());

    // A window that does not paint itself is painted by BeginPaint's
    // messages: its frame, then its background.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }

    // Which part of the window a screen cell is in, from the one layout the
    // frame is drawn by.  A child's whole rectangle is its client area: the
    // controls draw and work their own edges.
    case WM_NCHITTEST: {
        int col = static_cast<short>(LOWORD(lParam));
        int row = static_cast<short>(HIWORD(lParam));
        if (w->parent)
            return w->rect.Contains(col, row) ? HTCLIENT : HTNOWHERE;
        return NonClientHitTest(*w, col, row);
    }

    case WM_NCPAINT:
        if (!w->parent)
            PaintFrameOf(*w);
        return 0;

    case WM_ERASEBKGND:
        if (!w->cls || !w->cls->erases_background || IsIconic(*w))
            return 0;
        WindowCanvas(*w).Fill(w->client, ' ', w->parent ? CellRole::Window : BackgroundOf(*w));
        return 1;

    default:
        if (!NeedsNoDefaultWork(wMsg))
            Trace("DefWindowProc: message 0x%04X to window 0x%04X (class %s) is not known", wMsg,
                  hWnd, w->cls ? w->cls->name.c_str() : "?");
        return 0;
    }
}
