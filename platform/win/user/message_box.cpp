// MessageBox: a framed box sized to its text, centred over its owner, with an
// optional icon and one OK button.  It returns only when the user closes it,
// also while a quit request is pending.
#include <algorithm>

#include "user/user_state.h"

namespace win16 {

namespace {

std::vector<std::string> SplitLines(const char* text) {
    std::vector<std::string> lines(1);
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\n')
            lines.emplace_back();
        else if (*p != '\r')
            lines.back().push_back(*p);
    }
    return lines;
}

// Lines wider than the room in the box are broken at their last blank that
// fits, as Windows wraps a message box's text; a word longer than the room is
// cut where the room ends.
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int room) {
    std::vector<std::string> wrapped;
    room = std::max(room, 1);
    for (std::string line : lines) {
        while (static_cast<int>(line.size()) > room) {
            std::string::size_type cut = line.rfind(' ', room);
            if (cut == std::string::npos || cut == 0) {
                wrapped.push_back(line.substr(0, room));
                line.erase(0, room);
            } else {
                wrapped.push_back(line.substr(0, cut));
                line.erase(0, cut + 1);
            }
        }
        wrapped.push_back(line);
    }
    return wrapped;
}

bool ClosesBox(const MSG& msg) {
    if (msg.message == WM_KEYDOWN)
        return msg.wParam == VK_RETURN || msg.wParam == VK_SPACE || msg.wParam == VK_ESCAPE;
    if (msg.message == WM_SYSKEYDOWN)
        return msg.wParam == VK_F4;
    if (msg.message == WM_NCLBUTTONDOWN)
        return msg.wParam == HTSYSMENU;
    return false;
}

} // namespace

// The box's icon column: a mark of three cells and two blanks, or nothing.
int MessageBoxIconWidth(WORD type) {
    return (type & 0x00F0) ? 5 : 0;
}

LONG FAR PASCAL MessageBoxProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    Window* w = LookupWindow(hWnd);
    if (!w)
        return 0;
    if (wMsg == WM_COMMAND && wParam == IDOK) {
        w->dialog.ended = true;
        return 0;
    }
    if (wMsg == WM_CLOSE) {
        w->dialog.ended = true;
        return 0;
    }
    return DefWindowProc(hWnd, static_cast<WORD>(wMsg), wParam, lParam);
}

} // namespace win16

using namespace win16;

int FAR PASCAL MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, WORD wType) {
    UserState& state = User();
    const WindowClassEntry* cls = FindClass("#messagebox");
    const WindowClassEntry* button = FindClass("button");
    HWND previous_focus = state.focus;

    std::string caption = lpCaption ? lpCaption : "Error"; // as Windows titles a box without one
    int screen_w = ScreenWidth();
    int screen_h = ScreenHeight();
    // Frame and two blank cells each side leave screen_w - 6 cells for icon and text.
    std::vector<std::string> lines =
        WrapLines(SplitLines(lpText), screen_w - 6 - MessageBoxIconWidth(wType));
    int text_w = 0;
    for (const std::string& line : lines)
        text_w = std::max(text_w, static_cast<int>(line.size()));
    int inside_w =
        std::max({MessageBoxIconWidth(wType) + text_w, 6, static_cast<int>(caption.size()) + 4});
    int width = inside_w + 6; // frame and two blank cells each side
    int max_lines = std::max(screen_h - 6, 1);
    if (static_cast<int>(lines.size()) > max_lines)
        lines.resize(max_lines);
    int height = static_cast<int>(lines.size()) + 5;

    CellRect rect = CentredOver(hWndParent, width, height);
    HWND box =
        CreateWindowAt(*cls, caption.c_str(), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, rect,
                       0, hWndParent, 0, 0);
    Window* b = LookupWindow(box);
    b->box_lines = lines;
    b->box_type = wType;
    CellRect ok{b->client.col + (b->client.width - 6) / 2, b->client.row + b->client.height - 1, 6,
                1};
    HWND ok_button = CreateWindowAt(
        *button, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, ok, box, 0, IDOK, 0);
    state.modal.push_back(box);
    SetFocus(ok_button);

    while ((b = LookupWindow(box)) && !b->dialog.ended) {
        MSG msg;
        FetchMessage(&msg, false); // a pending quit request does not close the box
        if (IsInside(msg.hwnd, box) && ClosesBox(msg))
            break;
        if (IsInside(msg.hwnd, box) && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN))
            continue; // no other key does anything in the box
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    std::erase(state.modal, box);
    DestroyWindow(box);
    if (LookupWindow(previous_focus))
        SetFocus(previous_focus);
    return IDOK;
}
