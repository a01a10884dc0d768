// Dragging the scroll bar's thumb runs on the message queue: the window holds
// the mouse until the button comes up, and what is posted meanwhile is
// dispatched at once, as a program's messages are while the platform tracks.
#include "screen/backend.h"
#include "user_test_support.h"

namespace {

// Logs, and posts itself WM_USER at each step of the drag.
LONG FAR PASCAL PostingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VSCROLL && wParam == SB_THUMBTRACK)
        PostMessage(hwnd, WM_USER, 0, 0);
    return LoggingWndProc(hwnd, message, wParam, lParam);
}

class ScrollTrackTest : public UserTest {};

TEST_F(ScrollTrackTest, WhatIsPostedDuringTheDragIsDispatchedBeforeTheDragEnds) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PostingProc;
    wc.lpszClassName = "Posting";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("Posting", "w", WS_CAPTION | WS_VSCROLL | WS_MAXIMIZE, 0, 0, 80, 25, 0,
                             0, 0, nullptr);
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    SetScrollRange(hwnd, SB_VERT, 0, 100, FALSE);
    SetScrollPos(hwnd, SB_VERT, 0, TRUE);
    // The thumb at the top of the track, dragged down and let go.
    Script("drag 79 2 79 12\n");
    EXPECT_THROW(RunLoop(), win16::InputEnded);
    std::vector<std::string> order;
    for (const Logged& entry : Log()) {
        if (entry.message == WM_USER)
            order.push_back("posted");
        else if (entry.message == WM_VSCROLL && entry.wParam == SB_THUMBTRACK)
            order.push_back("track");
        else if (entry.message == WM_VSCROLL && entry.wParam == SB_THUMBPOSITION)
            order.push_back("position");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"track", "posted", "position"}));
}

} // namespace
