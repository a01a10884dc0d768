// The window tree: every window by its handle, parents with their children,
// and the z-order of the top-level windows.  The windows are owned here and
// reached through these functions.
#ifndef WIN16_WINDOW_TREE_H
#define WIN16_WINDOW_TREE_H

#include <memory>
#include <vector>

#include <windows.h>

#include "user/window.h"

namespace win16 {

Window* LookupWindow(HWND hwnd);
// The window a program's call names; a handle that names no window is
// reported under WIN16_TRACE=1.
Window* WindowForCall(HWND hwnd, const char* call);
HWND TopLevelOf(HWND hwnd);
bool IsInside(HWND hwnd, HWND ancestor);

// The state a built-in class keeps for a window of its own (Window::extra),
// or null for a window of another class.  Win16 gives a class only raw
// window bytes (GetWindowWord at an offset), so USER's own classes reach
// their C++ state here.
template <typename Extra> Extra* ExtraOf(HWND hwnd) {
    return ExtraOf<Extra>(LookupWindow(hwnd));
}

// A window's children in the order they were made, which is the dialog
// manager's tab order.  Win16 walks them with GetWindow in z-order, which the
// stand-in does not offer: its children stand the other way round (the last
// made on top), so USER's dialog manager asks here.
std::vector<HWND> ChildrenOf(HWND hwnd);

// The top-level windows in z-order, bottom first.
const std::vector<HWND>& TopLevelWindows();

// Gives the window a new 16-bit handle (never reused within a run), takes
// it into the tree, among its parent's children or on top of the top-level
// windows, and returns it.
Window& AddWindow(std::unique_ptr<Window> window);
// Takes the window out of its parent's children and the z-order, and frees it.
void RemoveWindow(HWND hwnd);

// Frees every window, for a fresh start.
void ResetWindowTree();

} // namespace win16

#endif
