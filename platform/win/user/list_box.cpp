// The "listbox" class: rows kept in the order they are added, one selected
// row or none, and a redraw switch that holds the screen on the old rows.
#include <algorithm>
#include <cstring>

#include "user/user_state.h"

namespace win16 {

namespace {

int VisibleRows(const Window& w) {
    return std::max(w.client.height, 1);
}

void ShowSelection(Window& w) {
    ListBoxState& list = w.list;
    if (list.selection < 0)
        return;
    if (list.selection < list.top)
        list.top = list.selection;
    else if (list.selection >= list.top + VisibleRows(w))
        list.top = list.selection - VisibleRows(w) + 1;
}

void Changed(Window& w) {
    if (w.list.redraw)
        Invalidate();
}

void Select(HWND hwnd, Window& w, int row) {
    if (row == w.list.selection)
        return;
    w.list.selection = row;
    ShowSelection(w);
    Changed(w);
    if (w.style & LBS_NOTIFY)
        SendMessage(w.parent, WM_COMMAND, w.id, MAKELONG(hwnd, LBN_SELCHANGE));
}

const char* TextOf(LPARAM lParam) {
    return static_cast<const char*>(FarPointer(lParam));
}

} // namespace

LONG FAR PASCAL ListBoxProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    Window* w = LookupWindow(hWnd);
    if (!w)
        return 0;
    ListBoxState& list = w->list;
    int count = static_cast<int>(list.rows.size());
    int index = static_cast<short>(wParam);
    switch (wMsg) {
    case LB_ADDSTRING: {
        const char* text = TextOf(lParam);
        if (!text)
            return LB_ERR;
        list.rows.emplace_back(text);
        Changed(*w);
        return count;
    }
    case LB_INSERTSTRING: {
        const char* text = TextOf(lParam);
        if (!text || index > count)
            return LB_ERR;
        if (index < 0)
            index = count;
        list.rows.insert(list.rows.begin() + index, text);
        if (list.selection >= index)
            ++list.selection;
        Changed(*w);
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
        Changed(*w);
        return count - 1;
    case LB_RESETCONTENT:
        list.rows.clear();
        list.selection = -1;
        list.top = 0;
        Changed(*w);
        return 0;
    case LB_SETCURSEL:
        if (index < -1 || index >= count)
            return LB_ERR;
        list.selection = index;
        ShowSelection(*w);
        Changed(*w);
        return index < 0 ? LB_ERR : index;
    case LB_GETCURSEL:
        return list.selection < 0 ? LB_ERR : list.selection;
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
            Invalidate();
        }
        return 0;
    case WM_KEYDOWN:
        if (count == 0)
            return 0;
        switch (wParam) {
        case VK_UP:
            Select(hWnd, *w, list.selection <= 0 ? 0 : list.selection - 1);
            return 0;
        case VK_DOWN:
            Select(hWnd, *w, list.selection < 0 ? 0 : std::min(list.selection + 1, count - 1));
            return 0;
        case VK_HOME:
            Select(hWnd, *w, 0);
            return 0;
        case VK_END:
            Select(hWnd, *w, count - 1);
            return 0;
        default:
            return DefWindowProc(hWnd, wMsg, wParam, lParam);
        }
    case WM_LBUTTONDOWN: {
        SetFocus(hWnd);
        if (!(w = LookupWindow(hWnd)))
            return 0;
        int row = w->list.top + HIWORD(lParam);
        if (row < static_cast<int>(w->list.rows.size()))
            Select(hWnd, *w, row);
        return 0;
    }
    default:
        return DefWindowProc(hWnd, wMsg, wParam, lParam);
    }
}

} // namespace win16
