// Modal dialogs from resource templates: the dialog window and its controls,
// the keyboard work of the dialog manager (tab order, mnemonics, Enter, Space,
// Esc, Close) and the modal loop, which ends on EndDialog or on a pending quit
// request (left for the loop outside).
#include "user/dialog.h"

#include <algorithm>

#include "user/builtin_classes.h"
#include "user/class_table.h"
#include "user/focus.h"
#include "user/message_queue.h"
#include "user/mnemonic.h"
#include "user/paint.h"
#include "user/screen_grid.h"
#include "user/window_manager.h"
#include "user/window_tree.h"

namespace win16 {

UINT DialogCodeOf(HWND hwnd, WPARAM key) {
    return static_cast<UINT>(static_cast<std::int32_t>(SendMessage(hwnd, WM_GETDLGCODE, key, 0)));
}

CellRect CentredOver(HWND owner, int width, int height) {
    int screen_w = ScreenWidth();
    int screen_h = ScreenHeight();
    CellRect over{0, 0, screen_w, screen_h};
    if (Window* o = LookupWindow(owner))
        over = o->rect;
    width = std::min(width, screen_w);
    height = std::min(height, screen_h);
    int col = over.col + (over.width - width) / 2;
    int row = over.row + (over.height - height) / 2;
    col = std::clamp(col, 0, screen_w - width);
    row = std::clamp(row, 0, screen_h - height);
    return CellRect{col, row, width, height};
}

namespace {

struct DialogState : WindowExtra {
    DIALOGPROC proc = nullptr;
    bool ended = false;
    int result = 0;
    WORD default_id = 0;     // DM_GETDEFID: the template's default push button
    HWND dm_focus = 0;       // the control the dialog manager gave the focus last
    HWND owner_focus = 0;    // where the focus goes back when the dialog ends
    bool focus_back = false; // EndDialog gave it back already
};

DialogState* DialogOf(HWND hwnd) {
    return ExtraOf<DialogState>(hwnd);
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

std::string TextOf(HWND hwnd) {
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A template unit is a quarter of a cell across and an eighth of a cell down.
CellRect ControlCells(const Window& dialog, const ControlResource& c) {
    int left = c.x / 4;
    int top = c.y / 8;
    int right = (c.x + c.cx) / 4;
    int bottom = (c.y + c.cy) / 8;
    return CellRect{dialog.client.col + left, dialog.client.row + top, std::max(right - left, 1),
                    std::max(bottom - top, 1)};
}

// Only a control is asked: the dialog itself may hold the focus.
bool IsPushButton(HWND hwnd) {
    return hwnd && (StyleOf(hwnd) & WS_CHILD) &&
           (DialogCodeOf(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> stops;
    for (HWND child : ChildrenOf(dialog))
        if (DWORD style = StyleOf(child);
            (style & WS_VISIBLE) && (style & WS_TABSTOP) && !(style & WS_DISABLED))
            stops.push_back(child);
    return stops;
}

void Press(HWND button) {
    SendMessage(button, BM_CLICK, 0, 0);
}

// The push button a dialog key presses by its id; without a button of that
// id the dialog hears the command all the same.
void PressId(HWND dialog, WORD id) {
    HWND control = GetDlgItem(dialog, id);
    if (IsPushButton(control))
        Press(control);
    else
        SendMessage(dialog, WM_COMMAND, id, MAKELONG(control, BN_CLICKED));
}

// The dialog manager moves the focus (Tab, a mnemonic, a click, the first
// tab stop): a push button that gets it is the one Enter presses while it
// has it, as the default button is on the platform.  A program's own
// SetFocus makes no button the one Enter presses.
void FocusByDialogManager(HWND dialog, HWND control) {
    if (DialogState* state = DialogOf(dialog))
        state->dm_focus = control;
    SetFocus(control);
}

void MoveFocus(HWND dialog, bool backwards) {
    std::vector<HWND> stops = TabStops(dialog);
    if (stops.empty())
        return;
    auto at = std::find(stops.begin(), stops.end(), GetFocus());
    int n = static_cast<int>(stops.size());
    int index;
    if (at == stops.end())
        index = backwards ? n - 1 : 0;
    else
        index = (static_cast<int>(at - stops.begin()) + (backwards ? n - 1 : 1)) % n;
    FocusByDialogManager(dialog, stops[index]);
}

HWND ControlWithMnemonic(HWND dialog, char letter) {
    for (HWND child : ChildrenOf(dialog))
        if (IsWindow(child) && (StyleOf(child) & WS_VISIBLE) && IsPushButton(child) && letter &&
            MnemonicOf(TextOf(child)) == letter)
            return child;
    return 0;
}

// A typed character, with or without Alt, presses the button whose mnemonic
// it is; a character that is no button's mnemonic does nothing.
bool CharMessage(HWND dialog, unsigned char ch) {
    if (ch <= ' ')
        return false;
    char letter = MnemonicOf(std::string("&") + static_cast<char>(ch));
    if (HWND button = ControlWithMnemonic(dialog, letter)) {
        FocusByDialogManager(dialog, button);
        if (IsWindow(button))
            Press(button);
    }
    return true;
}

// The dialog manager's share of a message; true when it took the message.
bool DialogMessage(HWND dialog, const MSG& msg) {
    if (!IsInside(msg.hwnd, dialog))
        return false;
    if (msg.message == WM_LBUTTONDOWN && msg.hwnd != dialog && IsPushButton(msg.hwnd)) {
        FocusByDialogManager(dialog, msg.hwnd); // a click gives the button the focus
        return false;
    }
    bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!character && msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    // The control the key is for says first what it keeps for itself.
    UINT wants = msg.hwnd != dialog ? DialogCodeOf(msg.hwnd, msg.wParam) : 0;
    if (wants & DLGC_WANTMESSAGE)
        return false;
    if (character) {
        if (msg.message == WM_CHAR && (wants & DLGC_WANTCHARS))
            return false;
        return CharMessage(dialog, static_cast<unsigned char>(msg.wParam));
    }
    HWND focus = GetFocus();
    if (focus && !IsInside(focus, dialog))
        focus = 0;
    switch (msg.wParam) {
    case VK_TAB:
        if (wants & DLGC_WANTTAB)
            return false;
        MoveFocus(dialog, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_ESCAPE:
        PressId(dialog, IDCANCEL);
        return true;
    case VK_RETURN: {
        // The focused button when it is the default one or the dialog
        // manager gave it the focus, else the dialog's default button
        // (DM_GETDEFID), else IDOK.
        DialogState* state = DialogOf(dialog);
        if (IsPushButton(focus) &&
            ((DialogCodeOf(focus) & DLGC_DEFPUSHBUTTON) || (state && state->dm_focus == focus))) {
            Press(focus);
            return true;
        }
        LONG def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        PressId(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
        return true;
    }
    case VK_SPACE:
        if (msg.message == WM_SYSKEYDOWN)
            return false; // Alt+Space: the system menu, through WM_SYSCHAR
        if (IsPushButton(focus))
            Press(focus);
        return true;
    case VK_F4:
        if (!AltWasDown(msg.lParam))
            return false;
        SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    default:
        return false; // the character it types comes back as WM_CHAR or WM_SYSCHAR
    }
}

LONG FAR PASCAL DialogWindowProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    DialogState* state = DialogOf(hWnd);
    if (!state)
        return 0;
    if (DIALOGPROC proc = state->proc) {
        if (BOOL handled = proc(hWnd, static_cast<WORD>(wMsg), wParam, lParam))
            return handled;
    }
    switch (wMsg) {
    case WM_CLOSE:
        // Close on a dialog's system menu is the Cancel button.
        PressId(hWnd, IDCANCEL);
        return 0;
    case DM_GETDEFID:
        return state->default_id ? MAKELONG(state->default_id, DC_HASDEFID) : LONG(0);
    case DM_SETDEFID:
        state->default_id = wParam;
        return TRUE;
    case WM_CREATE:
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_DESTROY:
        return 0;
    default:
        return DefWindowProc(hWnd, static_cast<WORD>(wMsg), wParam, lParam);
    }
}

} // namespace

WindowClassEntry DialogClass() {
    WindowClassEntry cls = BuiltInClass("#32770", DialogWindowProc, MakeExtra<DialogState>, true);
    cls.saves_bits = true; // dialogs and message boxes give back what lay under them
    return cls;
}

int RunModalDialog(const DialogResource& tmpl, HINSTANCE hInstance, HWND hWndParent,
                   DIALOGPROC proc, PendingQuit on_quit) {
    const WindowClassEntry* cls = FindClass("#32770");
    if (!cls)
        return -1;
    HWND previous_focus = GetFocus();

    // The template gives the client area; the frame and caption come around it.
    int client_w = (tmpl.cx + 3) / 4;
    int client_h = (tmpl.cy + 7) / 8;
    CellRect rect = CentredOver(hWndParent, client_w + 2, client_h + 2);
    // Made hidden and shown once its controls are there and the procedure
    // has heard of it.
    DWORD style = (tmpl.style | WS_POPUP) & ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE);
    HWND dialog = CreateWindowAt(*cls, tmpl.caption, style, rect, 0, hWndParent, 0, hInstance);
    Window* d = LookupWindow(dialog);
    if (!d)
        return -1;
    DialogOf(dialog)->proc = proc;
    for (std::size_t i = 0; i < tmpl.count; ++i) {
        const ControlResource& c = tmpl.controls[i];
        const WindowClassEntry* control_class = FindClass(c.class_name);
        if (!control_class || !(d = LookupWindow(dialog)))
            continue;
        CreateWindowAt(*control_class, c.text, c.style | WS_CHILD, ControlCells(*d, c), dialog, 0,
                       c.id, hInstance);
    }
    if (!(d = LookupWindow(dialog)))
        return -1;
    std::vector<HWND> stops = TabStops(dialog);
    HWND first = stops.empty() ? 0 : stops.front();
    for (HWND child : ChildrenOf(dialog))
        if (DialogCodeOf(child) & DLGC_DEFPUSHBUTTON) {
            DialogOf(dialog)->default_id = GetWindowWord(child, GWW_ID);
            break;
        }
    DialogOf(dialog)->owner_focus = previous_focus;
    HWND was_active = ActiveWindow();
    BeginModal(dialog);
    d->visible = true;

    // The owner's focus goes before the procedure hears of the dialog.  TRUE
    // from WM_INITDIALOG puts the focus on the first tab stop; with FALSE the
    // procedure is trusted to have set it, and if it did not the dialog
    // itself holds the focus, so that no button is focused.  Then the dialog
    // is shown.
    SetFocus(0);
    LONG init = SendMessage(dialog, WM_INITDIALOG, first, 0);
    if (DialogState* s = DialogOf(dialog); s && !s->ended) {
        if (init && first)
            FocusByDialogManager(dialog, first);
        else if (!GetFocus() || !IsInside(GetFocus(), dialog))
            SetFocus(dialog);
    }
    if (DialogOf(dialog))
        SendMessage(dialog, WM_SHOWWINDOW, TRUE, 0);
    // Shown: drawn at once over its owner, whose caption now shows it
    // inactive.
    if (Window* shown = LookupWindow(dialog); shown && DialogOf(dialog))
        RedrawPlaced(*shown, shown->rect, false, false);
    if (Window* owner = LookupWindow(was_active); owner && owner->handle != dialog)
        DrawFrameNow(*owner, owner->rect);

    for (DialogState* s; (s = DialogOf(dialog)) && !s->ended;) {
        MSG msg;
        if (!FetchMessage(&msg, on_quit == PendingQuit::EndsDialog))
            break; // a quit request is pending: it ends this loop and stays for the outer one
        if (DialogMessage(dialog, msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    int result = 0;
    bool focus_back = false;
    if (DialogState* s = DialogOf(dialog)) {
        result = s->ended ? s->result : 0;
        focus_back = s->focus_back;
        EndModal(dialog);
        DestroyWindow(dialog);
    }
    if (!focus_back && IsWindow(previous_focus))
        SetFocus(previous_focus);
    return result;
}

} // namespace win16

using namespace win16;

FARPROC FAR PASCAL MakeProcInstance(FARPROC lpProc, HINSTANCE) {
    return lpProc;
}
FARPROC FAR PASCAL MakeProcInstance(DIALOGPROC lpProc, HINSTANCE) {
    return reinterpret_cast<FARPROC>(lpProc);
}
FARPROC FAR PASCAL MakeProcInstance(WINDOWPROC lpProc, HINSTANCE) {
    return reinterpret_cast<FARPROC>(lpProc);
}
void FAR PASCAL FreeProcInstance(FARPROC) {}

int FAR PASCAL DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                         FARPROC lpDialogFunc) {
    const DialogResource* tmpl = FindDialogResource(lpTemplateName);
    if (!tmpl)
        return -1;
    return RunModalDialog(*tmpl, hInstance, hWndParent, reinterpret_cast<DIALOGPROC>(lpDialogFunc),
                          PendingQuit::EndsDialog);
}

// The dialog ends when its procedure returns to the modal loop; the focus
// goes back to the owner's window at once, by way of the dialog itself.
void FAR PASCAL EndDialog(HWND hDlg, int nResult) {
    DialogState* d = ExtraOf<DialogState>(WindowForCall(hDlg, "EndDialog"));
    if (!d || d->ended)
        return;
    d->ended = true;
    d->result = nResult;
    HWND back = d->owner_focus;
    if (!IsWindow(back))
        return;
    d->focus_back = true;
    if (HWND focus = GetFocus(); focus && focus != hDlg && IsInside(focus, hDlg))
        SetFocus(hDlg);
    SetFocus(back);
}

HWND FAR PASCAL GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Window* d = WindowForCall(hDlg, "GetDlgItem");
    if (!d)
        return 0;
    for (HWND child : d->children)
        if (Window* c = LookupWindow(child); c && c->id == static_cast<WORD>(nIDDlgItem))
            return child;
    return 0;
}
