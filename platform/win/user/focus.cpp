// Focus, activation and the mouse capture, and what moves them: SetFocus,
// the modal stack, the destruction of the windows that hold them.
#include "user/focus.h"

#include <algorithm>
#include <vector>

#include "user/window_tree.h"

namespace win16 {

namespace {

struct FocusState {
    HWND focus = 0;
    HWND capture = 0;          // the window that got the mouse button down
    bool capture_held = false; // a tracking loop holds it past the button's release
    std::vector<HWND> modal;   // modal dialogs and boxes, innermost last
};

FocusState& State() {
    static FocusState state;
    return state;
}

} // namespace

HWND ActiveWindow() {
    FocusState& state = State();
    if (!state.modal.empty())
        return state.modal.back();
    const std::vector<HWND>& order = TopLevelWindows();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = LookupWindow(*it);
        if (w && w->visible && !w->destroying)
            return w->handle;
    }
    return 0;
}

void BeginModal(HWND hwnd) {
    State().modal.push_back(hwnd);
}

void EndModal(HWND hwnd) {
    std::erase(State().modal, hwnd);
}

bool IsModalWindow(HWND hwnd) {
    const std::vector<HWND>& modal = State().modal;
    return std::find(modal.begin(), modal.end(), hwnd) != modal.end();
}

bool AnyModal() {
    return !State().modal.empty();
}

HWND MouseCapture() {
    return State().capture;
}

void CaptureMouse(HWND hwnd) {
    State().capture = hwnd;
}

void HoldMouse(HWND hwnd) {
    State().capture = hwnd;
    State().capture_held = true;
}

void ReleaseMouse() {
    State().capture = 0;
    State().capture_held = false;
}

bool MouseHeld() {
    return State().capture_held;
}

void FocusLeavesTree(HWND hwnd) {
    FocusState& state = State();
    if (HWND focus = state.focus; focus && IsInside(focus, hwnd)) {
        state.focus = 0;
        SendMessage(focus, WM_KILLFOCUS, 0, 0);
    }
}

void ForgetWindow(HWND hwnd) {
    FocusState& state = State();
    std::erase(state.modal, hwnd);
    if (state.capture == hwnd)
        state.capture = 0;
    if (state.focus == hwnd)
        state.focus = 0;
}

void ResetFocus() {
    State() = FocusState{};
}

} // namespace win16

using namespace win16;

HWND FAR PASCAL GetFocus(void) {
    return State().focus;
}

HWND FAR PASCAL SetFocus(HWND hWnd) {
    FocusState& state = State();
    HWND old = state.focus;
    if (hWnd && !WindowForCall(hWnd, "SetFocus"))
        return 0;
    if (hWnd == old)
        return old;
    state.focus = hWnd;
    if (LookupWindow(old))
        SendMessage(old, WM_KILLFOCUS, hWnd, 0);
    if (hWnd && state.focus == hWnd)
        SendMessage(hWnd, WM_SETFOCUS, old, 0);
    return old;
}
