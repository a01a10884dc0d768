// What every conformance program's WinMain does the same way: registering a
// window class of the usual kind, and the message loop that ends the run.
#ifndef CONFORM_APP_H
#define CONFORM_APP_H

#include <windows.h>

// A window procedure, spelled so that it is the same type on both systems.
typedef LRESULT(FAR PASCAL* CONFORMPROC)(HWND, UINT, WPARAM, LPARAM);

// Registers a class with no style and no extra bytes, the application icon,
// the arrow cursor and the window colour behind it; lpszMenuName may be NULL.
// Returns what RegisterClass returned (as a BOOL): nonzero when the class was
// registered.
BOOL RegisterConformClass(HINSTANCE hInstance, CONFORMPROC lpfnWndProc, LPCSTR lpszMenuName,
                          LPCSTR lpszClassName);

// Translates and dispatches messages until WM_QUIT, logs its wParam and
// returns it as the program's exit code; the log stays open.
int RunMessageLoop(void);

// The same, and then closes the log: the end of a program's WinMain.
int RunMessageLoopAndClose(void);

#endif
