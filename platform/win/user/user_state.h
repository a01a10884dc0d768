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
#include "user/window.h"

namespace win16 {

struct QueuedInput {
    MSG msg;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

struct UserState {
    // A deque, so that a window's pointer to its class stays good while
    // classes are added.
    std::deque<WindowClassEntry> classes;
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
    bool capture_held = false; // a tracking loop holds it past the button's release
    std::vector<HWND> modal;   // modal dialogs and boxes, innermost last
    HWND next_handle = 0x0100; // 16-bit handles, never reused within a run
    bool desktop_dirty = true; // the desktop is to be cleared before windows paint
    CellGrid grid;
};

UserState& User();

// Clears every window, class, message and request, for a fresh start (tests).
void ResetUser();

Window* LookupWindow(HWND hwnd);
// The window a program's call names; a handle that names no window is
// reported under WIN16_TRACE=1.
Window* WindowForCall(HWND hwnd, const char* call);
// The top-level window that takes input now: the innermost modal box, or the
// topmost visible window.
HWND ActiveWindow();
HWND TopLevelOf(HWND hwnd);
bool IsInside(HWND hwnd, HWND ancestor);
const WindowClassEntry* FindClass(const char* name);

// After a resize: maximized windows get the whole screen again and icons go
// to its bottom left.
void RelayoutMaximized();
// Screen size of the current back end (80 x 25 without one).
int ScreenWidth();
int ScreenHeight();

// Delivers pending paints, shows the grid and waits for the next input event;
// throws InputEnded when no more input will come.
struct InputEvent;
InputEvent WaitForInput();

// Takes the next message: posted ones first, then (when stop_at_quit) the
// pending quit request by returning false without taking it, then input,
// then a paint.  from_input, when given, says whether it came from input.
bool FetchMessage(MSG* msg, bool stop_at_quit, bool* from_input = nullptr);

// Turns an input event into input messages in the queue.
void QueueInput(const InputEvent& event);

// Whether Alt was down for a key message (the context bit of lParam).
bool AltWasDown(LPARAM lParam);

// Text of a menu item or button without its '&' marks, and the mnemonic
// letter's position in that text (-1 for none).
std::string StripMnemonic(const std::string& text, int* hot);
// The mnemonic letter, lower case, or 0.
char MnemonicOf(const std::string& text);

// What a control says it wants of the dialog manager (WM_GETDLGCODE), asked
// for a key or for none.
UINT DialogCodeOf(HWND hwnd, WPARAM key = 0);

// A rectangle of the size, cut to the screen, centred over the owner (the
// screen when there is none) and kept on the screen.
CellRect CentredOver(HWND owner, int width, int height);

// Creates a window of a class with the rectangle given in screen cells.
HWND CreateWindowAt(const WindowClassEntry& cls, const char* text, DWORD style,
                    const CellRect& rect, HWND parent, HWND owner, WORD id, HINSTANCE instance);

} // namespace win16

#endif
