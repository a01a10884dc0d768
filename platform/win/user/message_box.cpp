// MessageBox: a dialog template made at run time, sized to its text and
// centred over its owner, with an optional icon and the buttons of its MB_
// type, run by the dialog's modal loop.  It returns the id of the button
// chosen, and only when the user closes it, also while a quit request is
// pending.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/run_report.h"
#include "user/dialog.h"
#include "user/mnemonic.h"
#include "user/screen_grid.h"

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

// The box's icon column: a mark of three cells and two blanks, or nothing.
int IconWidth(WORD type) {
    return (type & 0x00F0) ? 5 : 0;
}

// The system icon of the box's type, by the name the static control shows.
std::string IconName(WORD type) {
    LPCSTR icon;
    switch (type & 0x00F0) {
    case MB_ICONHAND:
        icon = IDI_HAND;
        break;
    case MB_ICONQUESTION:
        icon = IDI_QUESTION;
        break;
    case MB_ICONEXCLAMATION:
        icon = IDI_EXCLAMATION;
        break;
    default:
        icon = IDI_ASTERISK;
        break;
    }
    return std::string("#").append(std::to_string(reinterpret_cast<std::uintptr_t>(icon)));
}

struct BoxButton {
    const char* text;
    WORD id;
};

// The buttons of each MB_ type, left to right.
std::vector<BoxButton> ButtonsOf(WORD type) {
    switch (type & 0x000F) {
    case MB_OKCANCEL:
        return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO:
        return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL:
        return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default:
        return {{"OK", IDOK}};
    }
}

// A button's cells: its label and a blank and an edge each side, at least
// six cells.
int ButtonWidth(const BoxButton& button) {
    return std::max(static_cast<int>(StripMnemonic(button.text, nullptr).size()) + 4, 6);
}
constexpr int kButtonGap = 2;

int ButtonsWidth(const std::vector<BoxButton>& buttons) {
    int width = 0;
    for (const BoxButton& button : buttons)
        width += ButtonWidth(button);
    return width + kButtonGap * (static_cast<int>(buttons.size()) - 1);
}

// A button closes the box with its id.  Esc, Close and Alt+F4 come as
// IDCANCEL: the Cancel button's when there is one, OK when the box has OK
// alone, and nothing on a box without either, as Windows documents it.
BOOL FAR PASCAL MessageBoxDialogProc(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM) {
    if (wMsg == WM_INITDIALOG) {
        // The focus starts on the default button.
        SetFocus(GetDlgItem(hDlg, LOWORD(SendMessage(hDlg, DM_GETDEFID, 0, 0))));
        return FALSE;
    }
    if (wMsg != WM_COMMAND)
        return FALSE;
    WORD id = LOWORD(wParam);
    if (id == IDCANCEL && !GetDlgItem(hDlg, IDCANCEL)) {
        if (GetDlgItem(hDlg, IDOK))
            EndDialog(hDlg, IDOK);
        return TRUE;
    }
    if (GetDlgItem(hDlg, id))
        EndDialog(hDlg, id);
    return TRUE;
}

// One control of a template in cells of the box's client area.
ControlResource Control(const char* cls, const char* text, WORD id, int col, int row, int width,
                        int height, DWORD style) {
    return ControlResource{cls,
                           text,
                           id,
                           static_cast<std::int16_t>(col * 4),
                           static_cast<std::int16_t>(row * 8),
                           static_cast<std::int16_t>(width * 4),
                           static_cast<std::int16_t>(height * 8),
                           static_cast<std::uint32_t>(style | WS_CHILD | WS_VISIBLE)};
}

} // namespace

} // namespace win16

using namespace win16;

int FAR PASCAL MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, WORD wType) {
    if ((wType & 0x00F0) == MB_ICONHAND)
        win16::kernel::NoteErrorBox(lpText);
    std::string caption = lpCaption ? lpCaption : "Error"; // as Windows titles a box without one
    int screen_w = ScreenWidth();
    int screen_h = ScreenHeight();
    int icon_w = IconWidth(wType);
    // Frame and two blank cells each side leave screen_w - 6 cells for icon and text.
    std::vector<std::string> lines = WrapLines(SplitLines(lpText), screen_w - 6 - icon_w);
    int text_w = 0;
    for (const std::string& line : lines)
        text_w = std::max(text_w, static_cast<int>(line.size()));
    std::vector<BoxButton> buttons = ButtonsOf(wType);
    int inside_w =
        std::max({icon_w + text_w, ButtonsWidth(buttons), static_cast<int>(caption.size()) + 4});
    int max_lines = std::max(screen_h - 6, 1);
    if (static_cast<int>(lines.size()) > max_lines)
        lines.resize(max_lines);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];

    // The box as it will stand on the screen, frame and two blank cells each
    // side, then its client area in cells.
    CellRect rect = CentredOver(hWndParent, inside_w + 6, static_cast<int>(lines.size()) + 5);
    int client_w = rect.width - 2;
    int client_h = rect.height - 2;
    std::string icon = IconName(wType);
    std::vector<ControlResource> controls;
    if (icon_w)
        controls.push_back(Control("static", icon.c_str(), 0, 2, 1, 3, 1, SS_ICON));
    controls.push_back(Control("static", text.c_str(), 0, 2 + icon_w, 1, text_w,
                               static_cast<int>(lines.size()), SS_LEFT | SS_NOPREFIX));
    // The default button is the first, or the one MB_DEFBUTTON2 or 3 names.
    std::size_t chosen = (wType >> 8) & 0x0F;
    if (chosen >= buttons.size())
        chosen = 0;
    int col = (client_w - ButtonsWidth(buttons)) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        int width = ButtonWidth(buttons[i]);
        controls.push_back(Control("button", buttons[i].text, buttons[i].id, col, client_h - 1,
                                   width, 1,
                                   WS_TABSTOP | (i == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)));
        col += width + kButtonGap;
    }
    DialogResource tmpl{"",
                        WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        0,
                        0,
                        static_cast<std::int16_t>(client_w * 4),
                        static_cast<std::int16_t>(client_h * 8),
                        caption.c_str(),
                        controls.data(),
                        controls.size()};
    return RunModalDialog(tmpl, 0, hWndParent, MessageBoxDialogProc, PendingQuit::Waits);
}
