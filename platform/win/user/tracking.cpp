#include "user/tracking.h"

#include "user/user_state.h"

namespace win16 {

MouseHold::MouseHold(HWND hwnd) {
    User().capture = hwnd;
    User().capture_held = true;
}

MouseHold::~MouseHold() {
    User().capture = 0;
    User().capture_held = false;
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
