// The loops that track a menu or the scroll bar take their input from the
// message queue, with the tracked window holding the mouse: presses come to
// it wherever they are, and what is not input on the way (posted messages,
// paints) is dispatched as usual.
#ifndef WIN16_TRACKING_H
#define WIN16_TRACKING_H

#include <windows.h>

namespace win16 {

// The window holds the mouse while the object lives.
class MouseHold {
  public:
    explicit MouseHold(HWND hwnd);
    ~MouseHold();
    MouseHold(const MouseHold&) = delete;
    MouseHold& operator=(const MouseHold&) = delete;
};

// The next input message, its point in screen cells; a key the loop does not
// act on it gives to TranslateMessage, so that its character comes next as
// WM_CHAR or WM_SYSCHAR.
MSG NextTrackingInput();

} // namespace win16

#endif
