// The "button" and "static" classes of dialog templates.
#include "user/user_state.h"

namespace win16 {

LONG FAR PASCAL ButtonProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    Window* w = LookupWindow(hWnd);
    if (!w)
        return 0;
    switch (wMsg) {
    case WM_LBUTTONDOWN:
        w->pressed = true;
        SetFocus(hWnd);
        Invalidate();
        return 0;
    case WM_LBUTTONUP: {
        // A click counts when the button comes up over the button it went down on.
        bool inside = LOWORD(lParam) < w->client.width && HIWORD(lParam) < w->client.height;
        bool was_pressed = w->pressed;
        w->pressed = false;
        Invalidate();
        if (was_pressed && inside)
            SendMessage(w->parent, WM_COMMAND, w->id, MAKELONG(hWnd, BN_CLICKED));
        return 0;
    }
    case WM_CHAR:
        if (wParam == ' ')
            SendMessage(w->parent, WM_COMMAND, w->id, MAKELONG(hWnd, BN_CLICKED));
        return 0;
    default:
        return DefWindowProc(hWnd, wMsg, wParam, lParam);
    }
}

LONG FAR PASCAL StaticProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

} // namespace win16
