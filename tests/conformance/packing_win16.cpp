// Win16 packing: WM_COMMAND carries the control in LOWORD(lParam) and the
// notification in HIWORD(lParam); WM_VSCROLL the position in LOWORD(lParam).
#include "message_packing.h"

WORD CommandNotification(WPARAM, LPARAM lParam) {
    return HIWORD(lParam);
}

HWND CommandControl(WPARAM, LPARAM lParam) {
    return (HWND)LOWORD(lParam);
}

int ScrollPosition(WPARAM, LPARAM lParam) {
    return (short)LOWORD(lParam);
}
