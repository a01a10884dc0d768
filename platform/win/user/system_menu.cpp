// The system menu of Windows 3.0: for a main window Restore, Move, Size,
// Minimize, Maximize, Close and Switch To, with the items that do not apply
// to the window as it stands greyed; for a dialog or message box Move and
// Close.  A window of cells is neither moved nor sized, so Move and Size are
// always greyed.
#include "user/system_menu.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "screen/backend.h"
#include "user/canvas.h"
#include "user/mnemonic.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/screen_grid.h"
#include "user/tracking.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

// Move and Size, which a window of cells never does: always greyed, so
// never sent, and not in windows.h.
constexpr WORD kScMove = 0xF010;
constexpr WORD kScSize = 0xF000;

struct SystemMenuItem {
    const char* text; // with its '&' mnemonic mark; nullptr for a separator
    const char* keys; // the keys shown at the right, or ""
    WORD command;     // SC_*
    bool enabled;
};

struct DroppedMenu {
    HWND hwnd = 0;
    std::vector<SystemMenuItem> items;
    CellRect rect; // frame included
    int selected = -1;
};

std::optional<DroppedMenu>& Dropped() {
    static std::optional<DroppedMenu> menu;
    return menu;
}

std::vector<SystemMenuItem> ItemsFor(const Window& w) {
    if (IsFramed(w))
        return {{"&Move", "", kScMove, false}, {"&Close", "Alt+F4", SC_CLOSE, true}};
    bool iconic = IsIconic(w);
    bool maximized = (w.style & WS_MAXIMIZE) != 0;
    return {
        {"&Restore", "", SC_RESTORE, iconic || maximized},
        {"&Move", "", kScMove, false},
        {"&Size", "", kScSize, false},
        {"Mi&nimize", "", SC_MINIMIZE, !iconic && (w.style & WS_MINIMIZEBOX)},
        {"Ma&ximize", "", SC_MAXIMIZE, !maximized && (w.style & WS_MAXIMIZEBOX)},
        {nullptr, "", 0, false},
        {"&Close", "Alt+F4", SC_CLOSE, true},
        {nullptr, "", 0, false},
        {"S&witch To...", "Ctrl+Esc", SC_TASKLIST, true},
    };
}

// Below the system-menu box, or above the icon of a minimized window; kept
// on the screen.
CellRect MenuRect(const Window& w, const std::vector<SystemMenuItem>& items) {
    int text = 0;
    int keys = 0;
    for (const SystemMenuItem& item : items) {
        if (!item.text)
            continue;
        text = std::max(text, static_cast<int>(StripMnemonic(item.text, nullptr).size()));
        keys = std::max(keys, static_cast<int>(std::string(item.keys).size()));
    }
    int width = 1 + text + (keys ? 2 + keys : 0) + 1 + 2;
    int height = static_cast<int>(items.size()) + 2;
    CellRect box = SystemMenuBox(w);
    int row = IsIconic(w) ? box.row - height : box.row + 1;
    int col = std::clamp(box.col, 0, std::max(ScreenWidth() - width, 0));
    row = std::clamp(row, 0, std::max(ScreenHeight() - height, 0));
    return CellRect{col, row, width, height};
}

int ItemAt(const DroppedMenu& menu, int col, int row) {
    CellRect inside{menu.rect.col + 1, menu.rect.row + 1, menu.rect.width - 2,
                    menu.rect.height - 2};
    if (!inside.Contains(col, row))
        return -1;
    int index = row - inside.row;
    return menu.items[index].text ? index : -1;
}

// The next item up or down that is no separator.
int Step(const DroppedMenu& menu, int from, int direction) {
    int count = static_cast<int>(menu.items.size());
    int index = from < 0 ? (direction > 0 ? -1 : count) : from;
    for (int tries = 0; tries < count; ++tries) {
        index = (index + direction + count) % count;
        if (menu.items[index].text)
            return index;
    }
    return from;
}

int ItemWithMnemonic(const DroppedMenu& menu, unsigned char ch) {
    char wanted = MnemonicOf(std::string("&") + static_cast<char>(ch));
    for (int i = 0; i < static_cast<int>(menu.items.size()); ++i)
        if (menu.items[i].text && wanted && MnemonicOf(menu.items[i].text) == wanted)
            return i;
    return -1;
}

// What the user did with the dropped menu: a command, or 0 for none.
WORD Track(DroppedMenu& menu, const CellRect& box, bool iconic) {
    MouseHold hold(menu.hwnd);
    for (;;) {
        MSG msg = NextTrackingInput();
        int col = msg.pt.x;
        int row = msg.pt.y;
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) {
            if (box.Contains(col, row))
                return msg.message == WM_LBUTTONDBLCLK ? (iconic ? SC_RESTORE : SC_CLOSE) : 0;
            int index = ItemAt(menu, col, row);
            if (index >= 0 && menu.items[index].enabled)
                return menu.items[index].command;
            if (!menu.rect.Contains(col, row))
                return 0; // a click elsewhere leaves the menu and is lost
            continue;
        }
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            if (int index = ItemWithMnemonic(menu, static_cast<unsigned char>(msg.wParam));
                index >= 0 && menu.items[index].enabled)
                return menu.items[index].command;
            continue;
        }
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            continue; // other input is lost while the menu is down
        switch (msg.wParam) {
        case VK_UP:
            menu.selected = Step(menu, menu.selected, -1);
            break;
        case VK_DOWN:
            menu.selected = Step(menu, menu.selected, 1);
            break;
        case VK_RETURN:
            if (menu.selected >= 0 && menu.items[menu.selected].enabled)
                return menu.items[menu.selected].command;
            if (menu.selected < 0 && iconic)
                return SC_RESTORE; // Enter on an icon brings its window back
            break;
        case VK_ESCAPE:
        case VK_F10:
            return 0;
        default:
            TranslateMessage(&msg); // its character, if any, comes next
            break;
        }
    }
}

} // namespace

void TrackSystemMenu(HWND hwnd, bool from_keyboard) {
    Window* w = LookupWindow(hwnd);
    if (!w || Dropped())
        return;
    bool iconic = IsIconic(*w);
    CellRect box = SystemMenuBox(*w);
    DroppedMenu menu;
    menu.hwnd = hwnd;
    menu.items = ItemsFor(*w);
    menu.rect = MenuRect(*w, menu.items);
    menu.selected = from_keyboard ? Step(menu, -1, 1) : -1;
    Dropped() = menu;
    WORD command = 0;
    try {
        command = Track(*Dropped(), box, iconic);
    } catch (...) {
        Dropped().reset();
        throw;
    }
    Dropped().reset();
    if (command && IsWindow(hwnd))
        SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

bool DroppedSystemMenu(CellRect* menu, CellRect* item) {
    const std::optional<DroppedMenu>& dropped = Dropped();
    if (!dropped || !IsWindow(dropped->hwnd))
        return false;
    const CellRect& r = dropped->rect;
    *menu = r;
    *item = dropped->selected < 0
                ? CellRect{}
                : CellRect{r.col + 1, r.row + 1 + dropped->selected, r.width - 2, 1};
    return true;
}

void PaintSystemMenu(Canvas& screen) {
    const std::optional<DroppedMenu>& dropped = Dropped();
    if (!dropped || !IsWindow(dropped->hwnd))
        return;
    const DroppedMenu& menu = *dropped;
    const CellRect& r = menu.rect;
    screen.Fill(r, ' ', CellRole::MenuBar);
    PaintFrame(screen, r, false);
    int right = r.col + r.width - 1;
    for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
        const SystemMenuItem& item = menu.items[i];
        int row = r.row + 1 + i;
        if (!item.text) {
            // A line across the inside that joins the frame on both sides.
            screen.Put(r.col, row, '+', CellRole::Frame, CellShape::FrameTeeLeft);
            for (int col = r.col + 1; col < right; ++col)
                screen.Put(col, row, '-', CellRole::Frame, CellShape::FrameHorizontal);
            screen.Put(right, row, '+', CellRole::Frame, CellShape::FrameTeeRight);
            continue;
        }
        CellRole role = i == menu.selected ? CellRole::MenuSelected
                        : item.enabled     ? CellRole::MenuBar
                                           : CellRole::MenuGrayed;
        screen.Fill(CellRect{r.col + 1, row, r.width - 2, 1}, ' ', role);
        if (role == CellRole::MenuBar)
            Label(screen, r.col + 2, row, item.text, role, CellRole::MenuHot);
        else
            screen.Text(r.col + 2, row, StripMnemonic(item.text, nullptr), role);
        std::string keys = item.keys;
        screen.Text(right - 1 - static_cast<int>(keys.size()), row, keys, role);
    }
}

} // namespace win16
