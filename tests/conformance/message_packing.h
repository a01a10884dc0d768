// Where Win16 and Win32 pack the parts of WM_COMMAND and WM_VSCROLL: Win16
// gives the control and the notification in lParam, Win32 the notification
// and the thumb position in the high word of wParam and the control in
// lParam.  One source of this header's functions is built for each system.
#ifndef CONFORM_MESSAGE_PACKING_H
#define CONFORM_MESSAGE_PACKING_H

#include <windows.h>

WORD CommandNotification(WPARAM wParam, LPARAM lParam);
HWND CommandControl(WPARAM wParam, LPARAM lParam);
int ScrollPosition(WPARAM wParam, LPARAM lParam);

#endif
