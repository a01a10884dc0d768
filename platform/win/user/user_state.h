// The stand-in's window manager state: classes, windows, the message queue,
// the quit request, focus and the stack of modal windows.  One instance for
// the whole program, reached through User().
#ifndef WIN16_USER_STATE_H
#define WIN16_USER_STATE_H

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <windows.h>

#include "screen/cell_grid.h"
#include "user/resource_table.h"

namespace win16 {

// A rectangle of screen cells.
struct CellRect {
    int col = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    bool contains(int c, int r) const {
        return c >= col && r >= row && c < col + width && r < row + height;
    }
};

enum class WindowKind { Plain, ListBox, Button, Static, Dialog, MessageBox };

struct ScrollBarState {
    int min = 0;
    int max = 0;
    int pos = 0;
    bool tracking = false; // the thumb is being dragged
    int track_pos = 0;     // where the dragged thumb is shown
    // What the screen shows: a change made without redrawing is not shown
    // until the next redrawing change or until the window is shown.
    int shown_min = 0;
    int shown_max = 0;
    int shown_pos = 0;
};

struct ListBoxState {
    std::vector<std::string> rows;
    int selection = -1;
    int top = 0;
    bool redraw = true;
    // What the screen shows while redrawing is off.
    std::vector<std::string> frozen_rows;
    int frozen_selection = -1;
    int frozen_top = 0;
};

struct DialogState {
    DIALOGPROC proc = nullptr;
    bool ended = false;
    int result = 0;
};

struct Window {
    HWND handle = 0;
    WindowKind kind = WindowKind::Plain;
    WINDOWPROC proc = nullptr;
    DWORD style = 0;
    HWND parent = 0; // child windows
    HWND owner = 0;  // popups, dialogs and boxes
    WORD id = 0;
    HINSTANCE instance = 0;
    std::string text;
    CellRect rect;   // whole window, screen cells
    CellRect client; // client area, screen cells
    bool visible = false;
    bool destroying = false;
    const MenuResource* menu = nullptr;
    int menu_selected = -1; // item highlighted while the menu bar is used from the keyboard
    bool has_vscroll = false;
    ScrollBarState vscroll;
    CellRect vscroll_rect;
    std::vector<HWND> children;
    ListBoxState list;
    DialogState dialog;
    bool pressed = false; // a button between mouse down and up
    WORD box_type = 0;    // message box style
    std::vector<std::string> box_lines;
};

struct WindowClassEntry {
    std::string name;
    WINDOWPROC proc = nullptr;
    HINSTANCE instance = 0;
    std::string menu_name;
    WindowKind kind = WindowKind::Plain;
};

struct QueuedInput {
    MSG msg;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

struct UserState {
    std::vector<WindowClassEntry> classes;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> top_level; // z-order, bottom first
    std::deque<MSG> posted;
    std::deque<QueuedInput> input;
    // Shift keys as they were for the input message last taken from the queue.
    bool shift_down = false;
    bool ctrl_down = false;
    bool alt_down = false;
    bool quit_pending = false;
    int quit_code = 0;
    HWND focus = 0;
    HWND capture = 0;          // the window that got the mouse button down
    std::vector<HWND> modal;   // modal dialogs and boxes, innermost last
    HWND next_handle = 0x0100; // 16-bit handles, never reused within a run
    bool dirty = true;
    CellGrid grid;
};

UserState& User();

// Clears every window, class, message and request, for a fresh start (tests).
void ResetUser();

Window* LookupWindow(HWND hwnd);
// Marks the screen as needing a repaint before the next wait for input.
void Invalidate();
// The top-level window that takes input now: the innermost modal box, or the
// topmost visible window.
HWND ActiveWindow();
HWND TopLevelOf(HWND hwnd);
bool IsInside(HWND hwnd, HWND ancestor);
const WindowClassEntry* FindClass(const char* name);
void RegisterBuiltInClasses();

// Gives maximized windows the whole screen again after a resize.
void RelayoutMaximized();
// Screen size of the current back end (80 x 25 without one).
int ScreenWidth();
int ScreenHeight();

// Paints what is invalid, shows the grid and waits for the next input event;
// throws InputEnded when no more input will come.
struct InputEvent;
InputEvent WaitForInput();

// Takes the next message: posted ones first, then (when stop_at_quit) the
// pending quit request by returning false without taking it, then input.
bool FetchMessage(MSG* msg, bool stop_at_quit);

// Turns an input event into input messages in the queue.
void QueueInput(const InputEvent& event);

// What our key messages carry in lParam: the character of the key (0 for
// none) and whether Alt was down.
unsigned char KeyCharOf(LPARAM lParam);
bool AltWasDown(LPARAM lParam);

// Text of a menu item or button without its '&' marks, and the mnemonic
// letter's position in that text (-1 for none).
std::string StripMnemonic(const std::string& text, int* hot);
// The mnemonic letter, lower case, or 0.
char MnemonicOf(const std::string& text);

// Window procedures of the built-in classes.
LONG FAR PASCAL ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LONG FAR PASCAL ButtonProc(HWND, UINT, WPARAM, LPARAM);
LONG FAR PASCAL StaticProc(HWND, UINT, WPARAM, LPARAM);
LONG FAR PASCAL DialogWindowProc(HWND, UINT, WPARAM, LPARAM);
LONG FAR PASCAL MessageBoxProc(HWND, UINT, WPARAM, LPARAM);

// A top-level popup, dialog or message box: framed all round, its caption in
// the top frame row.
bool IsFramed(const Window& w);

// A rectangle of the size, cut to the screen, centred over the owner (the
// screen when there is none) and kept on the screen.
CellRect CentredOver(HWND owner, int width, int height);

// Creates a window of a class with the rectangle given in screen cells.
HWND CreateWindowAt(const WindowClassEntry& cls, const char* text, DWORD style,
                    const CellRect& rect, HWND parent, HWND owner, WORD id, HINSTANCE instance);

// Cells a message box's icon takes before its text (none without an icon).
int MessageBoxIconWidth(WORD type);

// The menu bar and scroll bar work of the default window procedure.
void RunMenuBarFromKeyboard(HWND hwnd);
bool MenuBarMnemonic(HWND hwnd, char letter);
int MenuItemAt(const Window& w, int col);
void ChooseMenuItem(HWND hwnd, const Window& w, int index);
int MenuItemColumn(const Window& w, int index);
std::string MenuItemLabel(const Window& w, int index);
void TrackScrollBar(HWND hwnd, int col, int row);
int ThumbRow(const Window& w);

} // namespace win16

// The painter that draws every window into the grid (screen/).
namespace win16 {
void PaintScreen(CellGrid& grid);
}

#endif
