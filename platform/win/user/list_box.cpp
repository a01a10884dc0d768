// The "listbox" class: rows kept in the order they are added (or, with
// LBS_SORT, in alphabetical order without regard to case), one selected row
// or none, and a redraw switch that holds the screen on the old rows.  The
// parent hears of the focus (LBN_SETFOCUS, LBN_KILLFOCUS) and, with
// LBS_NOTIFY, of each selection the user makes (LBN_SELCHANGE).
#include <algorithm>
#include <cctype>
#include <cstring>

#include "user/builtin_classes.h"
#include "user/canvas.h"
#include "user/paint.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

struct ListBoxState : WindowExtra {
    DWORD style = 0; // as it was made (LBS_SORT, LBS_NOTIFY), read at WM_CREATE
    std::vector<std::string> rows;
    int selection = -1;
    int top = 0;
    bool redraw = true;
    // What the screen shows while redrawing is off.
    std::vector<std::string> frozen_rows;
    int frozen_selection = -1;
    int frozen_top = 0;
};

int VisibleRows(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max<int>(client.bottom, 1);
}

ListBoxState& ListOf(HWND hwnd) {
    return *ExtraOf<ListBoxState>(hwnd);
}

void ShowSelection(HWND hwnd) {
    ListBoxState& list = ListOf(hwnd);
    if (list.selection < 0)
        return;
    if (list.selection < list.top)
        list.top = list.selection;
    else if (list.selection >= list.top + VisibleRows(hwnd))
        list.top = list.selection - VisibleRows(hwnd) + 1;
}

void Changed(HWND hwnd, const ListBoxState& list) {
    if (list.redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Notify(HWND hwnd, WORD code) {
    SendMessage(GetParent(hwnd), WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

// The user's choice of a row: the parent hears of it even when the row was
// selected already, as on the platform.
void Select(HWND hwnd, int row) {
    ListBoxState& list = ListOf(hwnd);
    if (row != list.selection) {
        list.selection = row;
        ShowSelection(hwnd);
        Changed(hwnd, list);
    }
    if (list.style & LBS_NOTIFY)
        Notify(hwnd, LBN_SELCHANGE);
}

// Texts in the order of a sorted list: alphabetical, without regard to case.
bool SortsBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Where a new row goes: at the end, or in a sorted list after every row that
// does not sort after it.
int PlaceFor(const ListBoxState& list, const std::string& text) {
    if (!(list.style & LBS_SORT))
        return static_cast<int>(list.rows.size());
    auto at = std::upper_bound(list.rows.begin(), list.rows.end(), text, SortsBefore);
    return static_cast<int>(at - list.rows.begin());
}

// A row put in at the index; the selection stays with its row.
void InsertRow(ListBoxState& list, int index, const char* text) {
    list.rows.insert(list.rows.begin() + index, text);
    if (list.selection >= index)
        ++list.selection;
}

// The same character, a letter in either case, as menu mnemonics are matched.
bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

const char* TextOf(LPARAM lParam) {
    return static_cast<const char*>(FarPointer(lParam));
}

void PaintListBox(Canvas& parent_client, const Window& w, const Window&, CellRole) {
    Canvas canvas = parent_client.Inside(w.rect);
    const ListBoxState& list = *ExtraOf<ListBoxState>(w);
    const std::vector<std::string>& rows = list.redraw ? list.rows : list.frozen_rows;
    int selection = list.redraw ? list.selection : list.frozen_selection;
    int top = list.redraw ? list.top : list.frozen_top;
    canvas.Fill(w.client, ' ', CellRole::Window);
    for (int r = 0; r < w.client.height; ++r) {
        int index = top + r;
        if (index >= static_cast<int>(rows.size()))
            break;
        CellRole role = index == selection ? CellRole::Selection : CellRole::Window;
        if (role == CellRole::Selection)
            canvas.Fill(CellRect{w.client.col, w.client.row + r, w.client.width, 1}, ' ', role);
        canvas.Text(w.client.col, w.client.row + r, rows[index], role);
    }
}

LONG FAR PASCAL ListBoxProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    ListBoxState* state = ExtraOf<ListBoxState>(hWnd);
    if (!state)
        return 0;
    ListBoxState& list = *state;
    int count = static_cast<int>(list.rows.size());
    int index = static_cast<short>(wParam);
    switch (wMsg) {
    case WM_CREATE:
        list.style = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
        return DefWindowProc(hWnd, wMsg, wParam, lParam);
    case WM_PAINT:
        PaintControl(hWnd, PaintListBox);
        return 0;
    case LB_ADDSTRING: {
        const char* text = TextOf(lParam);
        if (!text)
            return LB_ERR;
        int place = PlaceFor(list, text);
        InsertRow(list, place, text);
        Changed(hWnd, list);
        return place;
    }
    case LB_INSERTSTRING: {
        // Put where it is told, also in a sorted list.
        const char* text = TextOf(lParam);
        if (!text || index > count)
            return LB_ERR;
        if (index < 0)
            index = count;
        InsertRow(list, index, text);
        Changed(hWnd, list);
        return index;
    }
    case LB_DELETESTRING:
        if (index < 0 || index >= count)
            return LB_ERR;
        list.rows.erase(list.rows.begin() + index);
        if (list.selection == index)
            list.selection = -1;
        else if (list.selection > index)
            --list.selection;
        Changed(hWnd, list);
        return count - 1;
    case LB_RESETCONTENT:
        list.rows.clear();
        list.selection = -1;
        list.top = 0;
        Changed(hWnd, list);
        return 0;
    case LB_SETCURSEL:
        if (index < -1 || index >= count)
            return LB_ERR;
        list.selection = index;
        ShowSelection(hWnd);
        Changed(hWnd, list);
        return index < 0 ? LB_ERR : index;
    case LB_GETCURSEL:
        return list.selection < 0 ? LB_ERR : list.selection;
    case LB_GETSEL:
        if (index < 0 || index >= count)
            return LB_ERR;
        return index == list.selection ? 1 : 0;
    case LB_GETCOUNT:
        return count;
    case LB_GETTOPINDEX:
        return list.top;
    case LB_GETTEXTLEN:
        return index < 0 || index >= count ? LB_ERR : static_cast<int>(list.rows[index].size());
    case LB_GETTEXT: {
        char* buffer = static_cast<char*>(FarPointer(lParam));
        if (index < 0 || index >= count || !buffer)
            return LB_ERR;
        const std::string& row = list.rows[index];
        std::memcpy(buffer, row.c_str(), row.size() + 1);
        return static_cast<int>(row.size());
    }
    case WM_SETREDRAW:
        if (!wParam && list.redraw) {
            list.frozen_rows = list.rows;
            list.frozen_selection = list.selection;
            list.frozen_top = list.top;
            list.redraw = false;
        } else if (wParam && !list.redraw) {
            list.redraw = true;
            list.frozen_rows.clear();
            InvalidateRect(hWnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        InvalidateRect(hWnd, nullptr, TRUE);
        Notify(hWnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(hWnd, nullptr, TRUE);
        Notify(hWnd, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        if (count == 0)
            return 0;
        switch (wParam) {
        case VK_UP:
            Select(hWnd, list.selection <= 0 ? 0 : list.selection - 1);
            return 0;
        case VK_DOWN:
            Select(hWnd, list.selection < 0 ? 0 : std::min(list.selection + 1, count - 1));
            return 0;
        case VK_HOME:
            Select(hWnd, 0);
            return 0;
        case VK_END:
            Select(hWnd, count - 1);
            return 0;
        default:
            return DefWindowProc(hWnd, wMsg, wParam, lParam);
        }
    case WM_CHAR:
        // A typed character selects the next row that begins with it, after
        // the selected one and round to the top, without regard to case.
        if (wParam >= ' ')
            for (int step = 1; step <= count; ++step) {
                int row = (list.selection + step + count) % count;
                if (SameLetter(list.rows[row][0], static_cast<char>(wParam))) {
                    Select(hWnd, row);
                    break;
                }
            }
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hWnd);
        if (!IsWindow(hWnd))
            return 0;
        int row = ListOf(hWnd).top + HIWORD(lParam);
        if (row < static_cast<int>(ListOf(hWnd).rows.size()))
            Select(hWnd, row);
        return 0;
    }
    default:
        return DefWindowProc(hWnd, wMsg, wParam, lParam);
    }
}

} // namespace

WindowClassEntry ListBoxClass() {
    return BuiltInClass("listbox", ListBoxProc, MakeExtra<ListBoxState>);
}

} // namespace win16
