// Focus and activation: the window that takes the keys (SetFocus, GetFocus),
// the stack of modal dialogs and boxes, the active window they and the
// z-order make, and the window that holds the mouse.  The state is kept in
// focus.cpp and reached through these functions.
#ifndef WIN16_FOCUS_H
#define WIN16_FOCUS_H

#include <windows.h>

namespace win16 {

// The top-level window that takes input now: the innermost modal box, or the
// topmost visible window.  Windows 3.0 programs ask GetActiveWindow; the
// stand-in's windows.h has no use for it, so USER asks here.
HWND ActiveWindow();

// A modal dialog or box begins (innermost last) or ends; whether the window
// is one of them, and whether any is up.
void BeginModal(HWND hwnd);
void EndModal(HWND hwnd);
bool IsModalWindow(HWND hwnd);
bool AnyModal();

// The window that holds the mouse: presses, moves and the release come to it
// wherever they are.  A press in a client area captures the mouse until the
// button comes up; a tracking loop holds it past the release.
HWND MouseCapture();
void CaptureMouse(HWND hwnd);
void HoldMouse(HWND hwnd);
void ReleaseMouse();
bool MouseHeld();

// The focus leaves the window's tree, with its WM_KILLFOCUS, when it is there.
void FocusLeavesTree(HWND hwnd);
// A window being freed holds no focus, capture or place among the modal boxes.
void ForgetWindow(HWND hwnd);

// Nothing focused, captured or modal, for a fresh start.
void ResetFocus();

} // namespace win16

#endif
