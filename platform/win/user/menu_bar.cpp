// The menu bar of a top-level window: item layout and painting, mnemonics,
// and the keyboard mode that F10 starts (arrows move, Enter chooses, Esc
// leaves).
#include "user/menu_bar.h"

#include <cctype>

#include "screen/backend.h"
#include "user/canvas.h"
#include "user/mnemonic.h"
#include "user/paint.h"
#include "user/tracking.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

// The keyboard mode works one menu bar at a time.
struct KeyboardMode {
    HWND hwnd = 0;
    int selected = -1; // the highlighted item
};

KeyboardMode& Mode() {
    static KeyboardMode mode;
    return mode;
}

std::string MenuItemLabel(const Window& w, int index) {
    return StripMnemonic(w.menu->items[index].text, nullptr);
}

// Items start one cell in from the left and stand two cells apart.
int MenuItemColumn(const Window& w, int index) {
    int col = w.rect.col + 1;
    for (int i = 0; i < index; ++i)
        col += static_cast<int>(MenuItemLabel(w, i).size()) + 2;
    return col;
}

int ItemWithMnemonic(const Window& w, char letter) {
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (int i = 0; i < static_cast<int>(w.menu->count); ++i)
        if (wanted && MnemonicOf(w.menu->items[i].text) == wanted)
            return i;
    return -1;
}

} // namespace

void PaintMenuBar(Canvas& canvas, const Window& w) {
    int row = w.menu_bar_row;
    int selected = MenuBarSelection(w.handle);
    canvas.Fill(CellRect{w.rect.col, row, w.rect.width, 1}, ' ', CellRole::MenuBar);
    for (int i = 0; i < static_cast<int>(w.menu->count); ++i) {
        int col = MenuItemColumn(w, i);
        if (i == selected) {
            canvas.Text(col, row, MenuItemLabel(w, i), CellRole::MenuSelected);
        } else {
            Label(canvas, col, row, w.menu->items[i].text, CellRole::MenuBar, CellRole::MenuHot);
        }
    }
}

int MenuItemAt(const Window& w, int col) {
    if (!w.menu)
        return -1;
    for (int i = 0; i < static_cast<int>(w.menu->count); ++i) {
        int start = MenuItemColumn(w, i);
        int width = static_cast<int>(MenuItemLabel(w, i).size());
        if (col >= start && col < start + width)
            return i;
    }
    return -1;
}

CellRect MenuItemCells(const Window& w, int index) {
    return CellRect{MenuItemColumn(w, index), w.menu_bar_row,
                    static_cast<int>(MenuItemLabel(w, index).size()), 1};
}

// The choice reaches the window procedure as a posted WM_COMMAND.
void ChooseMenuItem(HWND hwnd, const Window& w, int index) {
    PostMessage(hwnd, WM_COMMAND, w.menu->items[index].id, 0);
}

int MenuBarSelection(HWND hwnd) {
    const KeyboardMode& mode = Mode();
    return hwnd && mode.hwnd == hwnd ? mode.selected : -1;
}

void ResetMenuBar() {
    Mode() = KeyboardMode{};
}

bool MenuBarMnemonic(HWND hwnd, char letter) {
    Window* w = LookupWindow(hwnd);
    if (!w || !w->menu)
        return false;
    int index = ItemWithMnemonic(*w, letter);
    if (index < 0)
        return false;
    ChooseMenuItem(hwnd, *w, index);
    return true;
}

namespace {

// A key of the menu bar's own: the arrows move along it, Enter chooses,
// Esc and F10 leave.  False for any other key.
bool MenuBarKey(int& selected, WPARAM vk, int count, int* chosen, bool* done) {
    switch (vk) {
    case VK_LEFT:
        selected = (selected + count - 1) % count;
        return true;
    case VK_RIGHT:
        selected = (selected + 1) % count;
        return true;
    case VK_RETURN:
        *chosen = selected;
        *done = true;
        return true;
    case VK_ESCAPE:
    case VK_F10:
        *done = true;
        return true;
    default:
        return false;
    }
}

// The menu bar's row drawn again at once, as its highlight moves.
void RedrawMenuBar(HWND hwnd) {
    if (Window* w = LookupWindow(hwnd))
        DrawFrameNow(*w, CellRect{w->rect.col, w->menu_bar_row, w->rect.width, 1});
}

} // namespace

void RunMenuBarFromKeyboard(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    if (!w || !w->menu || w->menu->count == 0)
        return;
    int count = static_cast<int>(w->menu->count);
    // A mode started from within another one gives it back when it ends.
    KeyboardMode outer = Mode();
    Mode() = KeyboardMode{hwnd, 0};
    RedrawMenuBar(hwnd);
    int chosen = -1;
    {
        MouseHold hold(hwnd);
        for (bool done = false; !done;) {
            MSG msg = NextTrackingInput();
            switch (msg.message) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                // A press anywhere ends the loop; on an item it chooses it.
                chosen = msg.pt.y == w->menu_bar_row ? MenuItemAt(*w, msg.pt.x) : -1;
                done = true;
                continue;
            case WM_CHAR:
            case WM_SYSCHAR:
                if (int index = ItemWithMnemonic(*w, static_cast<char>(msg.wParam)); index >= 0) {
                    chosen = index;
                    done = true;
                }
                break;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                if (!MenuBarKey(Mode().selected, msg.wParam, count, &chosen, &done))
                    TranslateMessage(&msg);
                break;
            default:
                continue; // other input is lost while the menu bar is worked
            }
            RedrawMenuBar(hwnd);
        }
    }
    Mode() = outer;
    RedrawMenuBar(hwnd);
    if (chosen >= 0)
        ChooseMenuItem(hwnd, *w, chosen);
}

} // namespace win16
