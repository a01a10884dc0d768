// Win32 packing: WM_COMMAND carries the notification in HIWORD(wParam) and
// the control in lParam; WM_VSCROLL the position in HIWORD(wParam).
#include "message_packing.h"

WORD CommandNotification(WPARAM wParam, LPARAM) {
    return HIWORD(wParam);
}

HWND CommandControl(WPARAM, LPARAM lParam) {
    return (HWND)lParam;
}

int ScrollPosition(WPARAM wParam, LPARAM) {
    return (short)HIWORD(wParam);
}
