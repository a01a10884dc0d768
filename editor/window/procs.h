// The program's exported callbacks.
#ifndef DIREDIT_PROCS_H
#define DIREDIT_PROCS_H

#include <windows.h>

// WinMain registers this in the window class, so CreateWindow already reaches it with WM_CREATE.
LRESULT FAR PASCAL WNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FAR PASCAL OPCIONSALIDA(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

#endif
