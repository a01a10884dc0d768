// What the stand-in needs from a display: a source of input events and a place
// to show the cell grid.  The headless back end reads events from a script;
// the terminal back end reads the keyboard and mouse of a real terminal.
#ifndef WIN16_BACKEND_H
#define WIN16_BACKEND_H

#include <memory>
#include <stdexcept>

#include "cell_grid.h"
#include "windows.h"

namespace win16 {

struct InputEvent {
    enum class Kind {
        Key,       // a key went down: vk, ch and the shift state
        MouseDown, // left button pressed at col, row
        MouseUp,   // left button released at col, row
        MouseMove, // moved with the left button held, to col, row
        WheelUp,   // one wheel notch at col, row
        WheelDown,
        Resize, // the display is now width x height
        Screen, // the script asks for the grid to be printed (headless only)
        End,    // no more input will ever come
    };
    Kind kind = Kind::End;
    WORD vk = 0;          // the key's virtual-key code (VK_*, or the letter or digit)
    unsigned char ch = 0; // the character it types (code page 1252), or 0
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    int col = 0;
    int row = 0;
    bool double_click = false; // a MouseDown that is the second press of a double click
    int width = 0;
    int height = 0;
};

// A mouse event at a cell, as both back ends report one.
inline InputEvent MouseEventAt(InputEvent::Kind kind, int col, int row) {
    InputEvent event;
    event.kind = kind;
    event.col = col;
    event.row = row;
    return event;
}

// A rectangle of screen cells.
struct CellSpan {
    int col = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CellSpan&) const = default;
};

// Where the user works now, for a display that shows only part of the screen:
// the cells of the focus (the selected row, the focused button, the
// highlighted menu item) must show, and as much around them as fits of the
// window or menu they belong to.  A focus of no cells (a list with no row
// selected) is nothing to follow.
struct ViewFocus {
    CellSpan area;
    CellSpan focus;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Told before each present: a display smaller than the screen shows the
    // part around the focus (and takes mouse events through that part); one
    // that shows the whole screen has nothing to do.
    virtual void Follow(const ViewFocus&) {}
    // True when the display draws the pixels of a desktop icon (CellShape::
    // IconPixels, in colour); else an icon is drawn as a small labelled plate.
    virtual bool ShowsPixels() const { return false; }
    // Shows the grid; a back end may send only the cells that changed.
    virtual void Present(const CellGrid& grid) = 0;
    // Waits for the next event.
    virtual InputEvent NextEvent() = 0;
    // Puts the display back as it was before the program started.
    virtual void Shutdown() {}
};

// Exit status of a program whose scripted input ended before the program did.
constexpr int kHeadlessInputEndedStatus = 3;

// Thrown out of the message loop when the back end says no more input will
// come; the program's entry turns it into kHeadlessInputEndedStatus.
class InputEnded : public std::runtime_error {
  public:
    InputEnded() : std::runtime_error("input ended before the program did") {}
};

// The back end the stand-in draws on; set once by the program's entry.
void SetBackend(std::unique_ptr<Backend> backend);
Backend* CurrentBackend();

} // namespace win16

#endif
