#include "user/tracking.h"

#include "user/focus.h"
#include "user/message_queue.h"

namespace win16 {

MouseHold::MouseHold(HWND hwnd) {
    HoldMouse(hwnd);
}

MouseHold::~MouseHold() {
    ReleaseMouse();
}

MSG NextTrackingInput() {
    for (;;) {
        MSG msg;
        bool input = false;
        FetchMessage(&msg, false, &input);
        // A character TranslateMessage made of a key of the loop is posted,
        // and is the loop's input as much as the key was.
        if (input || msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
            return msg;
        DispatchMessage(&msg);
    }
}

} // namespace win16
