// The message queue: posted messages, the quit request, input messages made
// from the back end's events, and the calls that take and hand them out.
#include "user/message_queue.h"

#include <deque>

#include "kernel/ending_signals.h"
#include "screen/backend.h"
#include "user/focus.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/screen_grid.h"
#include "user/view_focus.h"
#include "user/window_manager.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

struct QueuedInput {
    MSG msg;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

struct QueueState {
    std::deque<MSG> posted;
    std::deque<QueuedInput> input;
    // Shift keys as they were for the input message last taken from the queue.
    bool shift_down = false;
    bool ctrl_down = false;
    bool alt_down = false;
    bool quit_pending = false;
    int quit_code = 0;
};

QueueState& TheQueue() {
    static QueueState state;
    return state;
}

// Key messages carry a repeat count of one in lParam; bit 29 is set while
// Alt is down, as in Windows.  Bits 16 to 23, the key's scan code on the
// platform, hold here the character the key types (0 for none): the code
// page's byte is the stand-in's scan code, so that TranslateMessage reads the
// character from the message as the platform reads it from the scan code.
constexpr DWORD kAltBit = 1u << 29;
constexpr int kScanShift = 16;

LONG KeyData(bool alt, unsigned char ch) {
    DWORD data = 1u | (static_cast<DWORD>(ch) << kScanShift);
    if (alt)
        data |= kAltBit;
    return LONG(static_cast<std::int32_t>(data));
}

unsigned char TypedCharacter(LPARAM lParam) {
    return static_cast<unsigned char>((static_cast<DWORD>(lParam) >> kScanShift) & 0xFF);
}

void Queue(HWND hwnd, WORD message, WPARAM wParam, LPARAM lParam, const InputEvent& event) {
    QueuedInput input;
    input.msg.hwnd = hwnd;
    input.msg.message = message;
    input.msg.wParam = wParam;
    input.msg.lParam = lParam;
    input.msg.time = 0;
    input.msg.pt.x = static_cast<short>(event.col);
    input.msg.pt.y = static_cast<short>(event.row);
    input.shift = event.shift;
    input.ctrl = event.ctrl;
    input.alt = event.alt;
    TheQueue().input.push_back(input);
}

// The window that gets keys: the focus when it lies in the active window,
// otherwise the active window itself.
HWND KeyTarget() {
    HWND active = ActiveWindow();
    HWND focus = GetFocus();
    if (focus && active && IsInside(focus, active))
        return focus;
    return active;
}

// The deepest visible child of w under the cell.
HWND ChildAt(HWND hwnd, int col, int row) {
    Window* w = LookupWindow(hwnd);
    if (!w)
        return 0;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = LookupWindow(*it);
        if (c && c->visible && !c->destroying && c->rect.Contains(col, row) &&
            w->client.Contains(col, row))
            return ChildAt(c->handle, col, row);
    }
    return hwnd;
}

HWND TopLevelAt(int col, int row) {
    const auto& order = TopLevelWindows();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = LookupWindow(*it);
        if (w && w->visible && !w->destroying && w->rect.Contains(col, row))
            return w->handle;
    }
    return 0;
}

void QueueMouseDown(const InputEvent& event) {
    // A window that holds the mouse gets the press wherever it is.
    if (Window* held = LookupWindow(MouseCapture())) {
        Queue(held->handle, event.double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON,
              MAKELONG(event.col - held->client.col, event.row - held->client.row), event);
        return;
    }
    HWND top = TopLevelAt(event.col, event.row);
    HWND active = ActiveWindow();
    if (!top || (top != active && AnyModal()))
        return; // a modal box is up: clicks elsewhere are lost
    if (top != active)
        SetFocus(top);
    // The window under the cell, the innermost child there in a client
    // area, says which part of it the cell is in.
    LPARAM at = MAKELONG(event.col, event.row);
    HWND target = ChildAt(top, event.col, event.row);
    LONG hit = SendMessage(target, WM_NCHITTEST, 0, at);
    Window* t = LookupWindow(target);
    if (!t)
        return;
    if (hit == HTCLIENT) {
        CaptureMouse(target);
        Queue(target, WM_LBUTTONDOWN, MK_LBUTTON,
              MAKELONG(event.col - t->client.col, event.row - t->client.row), event);
    } else if (hit != HTNOWHERE) {
        Queue(target, event.double_click ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN,
              static_cast<WPARAM>(hit), at, event);
    }
}

void QueueMouseAtCapture(WORD message, const InputEvent& event) {
    HWND target = MouseCapture();
    Window* t = LookupWindow(target);
    if (!t)
        return;
    // The button holds the window it went down in, but only a capture the
    // program asked for keeps the window from hearing where the pointer is.
    if (!MouseHeld() && t->rect.Contains(event.col, event.row)) {
        SendMessage(target, WM_NCHITTEST, 0, MAKELONG(event.col, event.row));
        if (!(t = LookupWindow(target)))
            return;
    }
    if (message == WM_LBUTTONUP && !MouseHeld())
        CaptureMouse(0);
    Queue(target, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
          MAKELONG(event.col - t->client.col, event.row - t->client.row), event);
}

void QueueWheel(WPARAM code, const InputEvent& event) {
    HWND top = ActiveWindow();
    Window* w = LookupWindow(top);
    if (!w || !w->has_vscroll)
        return;
    Queue(top, WM_VSCROLL, code, 0, event);
    Queue(top, WM_VSCROLL, SB_ENDSCROLL, 0, event);
}

} // namespace

void ResetMessageQueue() {
    TheQueue() = QueueState{};
}

bool AltWasDown(LPARAM lParam) {
    return (static_cast<DWORD>(lParam) & kAltBit) != 0;
}

void QueueInput(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Key: {
        HWND target = KeyTarget();
        if (!target || event.vk == 0)
            return;
        // The keys of a minimized window are system keys, as the platform
        // sends them: the window's own keys do not act on what is not shown.
        Window* top = LookupWindow(TopLevelOf(target));
        bool system = event.alt || event.vk == VK_F10 || (top && IsIconic(*top));
        Queue(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, event.vk, KeyData(event.alt, event.ch),
              event);
        return;
    }
    case InputEvent::Kind::MouseDown:
        QueueMouseDown(event);
        return;
    case InputEvent::Kind::MouseUp:
        QueueMouseAtCapture(WM_LBUTTONUP, event);
        return;
    case InputEvent::Kind::MouseMove:
        QueueMouseAtCapture(WM_MOUSEMOVE, event);
        return;
    case InputEvent::Kind::WheelUp:
        QueueWheel(SB_LINEUP, event);
        return;
    case InputEvent::Kind::WheelDown:
        QueueWheel(SB_LINEDOWN, event);
        return;
    default:
        return;
    }
}

// The wait for the next event, during which an ending signal ends the
// program at once even in the middle of a file's write (an error box of the
// save): a program waiting for the user is not writing.
InputEvent AwaitEvent(Backend& backend) {
    struct Waiting {
        Waiting() { kernel::BeginInputWait(); }
        ~Waiting() { kernel::EndInputWait(); }
    } waiting;
    return backend.NextEvent();
}

InputEvent WaitForInput() {
    Backend* backend = CurrentBackend();
    if (!backend)
        throw InputEnded();
    for (;;) {
        DeliverPaints();
        backend->Follow(WhereTheUserWorks());
        backend->Present(ScreenShown());
        InputEvent event = AwaitEvent(*backend);
        switch (event.kind) {
        case InputEvent::Kind::End:
            throw InputEnded();
        case InputEvent::Kind::Resize:
            RelayoutMaximized();
            continue;
        case InputEvent::Kind::Screen:
            continue; // a back end that prints screens does so itself
        default:
            return event;
        }
    }
}

bool FetchMessage(MSG* msg, bool stop_at_quit, bool* from_input) {
    QueueState& state = TheQueue();
    if (from_input)
        *from_input = false;
    for (;;) {
        if (!state.posted.empty()) {
            *msg = state.posted.front();
            state.posted.pop_front();
            return true;
        }
        if (stop_at_quit && state.quit_pending)
            return false;
        if (!state.input.empty()) {
            QueuedInput input = state.input.front();
            state.input.pop_front();
            state.shift_down = input.shift;
            state.ctrl_down = input.ctrl;
            state.alt_down = input.alt;
            *msg = input.msg;
            if (from_input)
                *from_input = true;
            return true;
        }
        // Nothing else waits: a window with an update region is painted.
        if (HWND hwnd = NextWindowToPaint()) {
            *msg = MSG{};
            msg->hwnd = hwnd;
            msg->message = WM_PAINT;
            return true;
        }
        QueueInput(WaitForInput());
    }
}

} // namespace win16

using namespace win16;

BOOL FAR PASCAL PostMessage(HWND hWnd, WORD wMsg, WPARAM wParam, LPARAM lParam) {
    if (hWnd && !WindowForCall(hWnd, "PostMessage"))
        return FALSE;
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = wMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    TheQueue().posted.push_back(msg);
    return TRUE;
}

void FAR PASCAL PostQuitMessage(int nExitCode) {
    QueueState& state = TheQueue();
    // Quit requests coalesce; the first one's exit code stands.
    if (!state.quit_pending) {
        state.quit_pending = true;
        state.quit_code = nExitCode;
    }
}

BOOL FAR PASCAL GetMessage(LPMSG lpMsg, HWND, WORD, WORD) {
    QueueState& state = TheQueue();
    if (FetchMessage(lpMsg, true))
        return TRUE;
    state.quit_pending = false;
    *lpMsg = MSG{};
    lpMsg->message = WM_QUIT;
    lpMsg->wParam = static_cast<WPARAM>(state.quit_code);
    return FALSE;
}

BOOL FAR PASCAL TranslateMessage(const MSG FAR* lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    unsigned char ch = TypedCharacter(lpMsg->lParam);
    if (ch == 0)
        return FALSE;
    PostMessage(lpMsg->hwnd, lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch,
                lpMsg->lParam);
    return TRUE;
}

LONG FAR PASCAL DispatchMessage(const MSG FAR* lpMsg) {
    if (!lpMsg || !lpMsg->hwnd)
        return 0;
    return SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LONG FAR PASCAL SendMessage(HWND hWnd, WORD wMsg, WPARAM wParam, LPARAM lParam) {
    Window* w = WindowForCall(hWnd, "SendMessage");
    if (!w || !w->proc)
        return 0;
    return w->proc(hWnd, wMsg, wParam, lParam);
}

short FAR PASCAL GetKeyState(int nVirtKey) {
    QueueState& state = TheQueue();
    bool down = (nVirtKey == VK_SHIFT && state.shift_down) ||
                (nVirtKey == VK_CONTROL && state.ctrl_down) ||
                (nVirtKey == VK_MENU && state.alt_down);
    return down ? static_cast<short>(0x8000) : 0;
}
