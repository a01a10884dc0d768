// The "button" class: push buttons and default push buttons of dialog
// templates.  A click counts when the button comes up over the button it went
// down on; Space presses the focused button.
#include <algorithm>

#include "user/builtin_classes.h"
#include "user/canvas.h"
#include "user/mnemonic.h"
#include "user/paint.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

struct ButtonState : WindowExtra {
    bool pressed = false; // between mouse down and up
};

bool IsDefault(const Window& w) {
    return (w.style & 0x0F) == BS_DEFPUSHBUTTON;
}

// A cell of the parent's client area beside a button that no other control
// covers.
bool FreeCell(const Window& button, int col, int row) {
    Window* parent = LookupWindow(button.parent);
    if (!parent || !parent->client.Contains(col, row))
        return false;
    for (HWND child : parent->children)
        if (Window* c = LookupWindow(child);
            c && c != &button && c->visible && c->rect.Contains(col, row))
            return false;
    return true;
}

// A push button always shows its edges: inside its rectangle when the label
// leaves room for them, else in the free cells of the dialog just beside it.
void PaintButton(Canvas& parent_client, const Window& w, const Window&, CellRole) {
    Canvas canvas = parent_client.Inside(w.rect);
    bool focused = GetFocus() == w.handle;
    CellRole role = focused ? CellRole::ButtonFocus : CellRole::Button;
    int row = w.rect.row + (w.rect.height - 1) / 2;
    int len = static_cast<int>(StripMnemonic(w.text, nullptr).size());
    canvas.Fill(CellRect{w.rect.col, row, w.rect.width, 1}, ' ', role);
    int spare = w.rect.width - len;
    int col = w.rect.col + std::max(spare / 2, 0);
    if (spare >= 2) {
        canvas.Put(w.rect.col, row, IsDefault(w) ? '<' : '[', role, CellShape::ButtonLeft);
        canvas.Put(w.rect.col + w.rect.width - 1, row, IsDefault(w) ? '>' : ']', role,
                   CellShape::ButtonRight);
    } else {
        // The label keeps every cell it needs; an edge that finds no room in
        // the button goes beside it.
        col = w.rect.col + std::max(spare, 0);
        int left = col - 1;
        int right = col + len;
        bool room = (left >= w.rect.col || FreeCell(w, left, row)) &&
                    (right < w.rect.col + w.rect.width || FreeCell(w, right, row));
        if (room) {
            parent_client.Put(left, row, IsDefault(w) ? '<' : '[', role, CellShape::ButtonLeft);
            parent_client.Put(right, row, IsDefault(w) ? '>' : ']', role, CellShape::ButtonRight);
        }
    }
    Canvas inner = canvas.Inside(CellRect{w.rect.col, row, w.rect.width, 1});
    Label(inner, col, row, w.text, role, CellRole::MenuHot);
}

// The parent hears of the click as WM_COMMAND with the button's id.
void Clicked(HWND hWnd) {
    SendMessage(GetParent(hWnd), WM_COMMAND, GetWindowWord(hWnd, GWW_ID),
                MAKELONG(hWnd, BN_CLICKED));
}

LONG FAR PASCAL ButtonProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    ButtonState* state = ExtraOf<ButtonState>(hWnd);
    if (!state)
        return 0;
    switch (wMsg) {
    case WM_PAINT:
        PaintControl(hWnd, PaintButton);
        return 0;
    case WM_GETDLGCODE: {
        DWORD type = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE)) & 0x0F;
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: // the focused button is drawn in a colour of its own
        InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        state->pressed = true;
        SetFocus(hWnd);
        InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        RECT client;
        GetClientRect(hWnd, &client);
        bool inside = LOWORD(lParam) < client.right && HIWORD(lParam) < client.bottom;
        bool was_pressed = state->pressed;
        state->pressed = false;
        InvalidateRect(hWnd, nullptr, TRUE);
        if (was_pressed && inside)
            Clicked(hWnd);
        return 0;
    }
    case WM_CHAR:
        if (wParam == ' ')
            Clicked(hWnd);
        return 0;
    case BM_CLICK:
        Clicked(hWnd);
        return 0;
    default:
        return DefWindowProc(hWnd, wMsg, wParam, lParam);
    }
}

} // namespace

WindowClassEntry ButtonClass() {
    return BuiltInClass("button", ButtonProc, MakeExtra<ButtonState>);
}

} // namespace win16
