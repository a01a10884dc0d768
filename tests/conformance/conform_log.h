// The one logging unit of the conformance programs: every message a window or
// dialog procedure receives and every call's result, one line each, written to
// CONFORM.LOG in the working directory.  What is written is what means the
// same on every Windows: message names, codes and named windows, never
// handles, pixels or cells.
#ifndef CONFORM_LOG_H
#define CONFORM_LOG_H

#include <windows.h>

// Starts the log (an existing one is emptied).
void LogOpen(void);
void LogClose(void);

// Gives a window the name its messages and the handles in them are logged by.
void LogName(HWND hWnd, LPCSTR lpszName);

// The next window that logs a message without a name takes this one (a
// window is named before CreateWindow returns its handle).
void LogNameNext(LPCSTR lpszName);

// A message as the window's procedure receives it.
void LogMessage(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam);

// A call and what it returned; a window handle is logged by its name.
void LogCall(LPCSTR lpszCall, long lResult);
void LogWindow(LPCSTR lpszCall, HWND hWnd);

// A free line: what the program did next.
void LogNote(LPCSTR lpszText);

#endif
