// Painting through the queue: WM_PAINT comes when nothing else waits, for a
// window with an update region; BeginPaint sends WM_NCPAINT and
// WM_ERASEBKGND for what was invalidated with them; UpdateWindow paints at
// once; a window below paints none of the cells of a window above it.
#include "screen/backend.h"
#include "user/class_table.h"
#include "user_test_support.h"

namespace {

RECT g_last_paint{};
BOOL g_last_erase = FALSE;

// Logs, and paints with BeginPaint/EndPaint, keeping what BeginPaint said.
LONG FAR PASCAL SelfPaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return LoggingWndProc(hwnd, message, wParam, lParam);
    Log().push_back({hwnd, message, wParam, lParam});
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    g_last_paint = ps.rcPaint;
    g_last_erase = ps.fErase;
    EndPaint(hwnd, &ps);
    return 0;
}

bool IsPaintMessage(UINT message) {
    return message == WM_PAINT || message == WM_NCPAINT || message == WM_ERASEBKGND;
}

class PaintTest : public UserTest {
  protected:
    // A plain window of the self-painting class at a place of the screen.
    HWND Plain(int col, int row, int width, int height) {
        if (!win16::FindClass("SelfPainting")) {
            WNDCLASS wc{};
            wc.lpfnWndProc = SelfPaintingProc;
            wc.lpszClassName = "SelfPainting";
            RegisterClass(&wc);
        }
        HWND hwnd = CreateWindow("SelfPainting", "plano", WS_POPUP, col, row, width, height, 0, 0,
                                 0, nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        return hwnd;
    }

    // The paint messages the window got since the log was last cleared; the
    // log is cleared.
    static std::vector<UINT> PaintsOf(HWND hwnd) {
        std::vector<UINT> paints;
        for (const Logged& entry : Log())
            if (entry.hwnd == hwnd && IsPaintMessage(entry.message))
                paints.push_back(entry.message);
        Log().clear();
        return paints;
    }

    // The paint messages one trip through the queue brings, every one
    // dispatched, until the queue would wait for input.
    std::vector<UINT> PaintsUntilTheWait() {
        Log().clear();
        MSG msg;
        try {
            for (;;) {
                GetMessage(&msg, 0, 0, 0);
                DispatchMessage(&msg);
            }
        } catch (const win16::InputEnded&) {
        }
        std::vector<UINT> paints;
        for (const Logged& entry : Log())
            if (IsPaintMessage(entry.message))
                paints.push_back(entry.message);
        return paints;
    }
};

TEST_F(PaintTest, AShownWindowIsFramedAndErasedAtOnceAndPaintedWhenNothingElseWaits) {
    Script("");
    WNDCLASS wc{};
    wc.lpfnWndProc = SelfPaintingProc;
    wc.lpszClassName = "SelfPainting";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("SelfPainting", "plano", WS_POPUP, 2, 2, 20, 6, 0, 0, 0, nullptr);
    Log().clear();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    std::vector<UINT> shown;
    for (const Logged& entry : Log())
        if (entry.hwnd == hwnd && entry.message != WM_SETFOCUS)
            shown.push_back(entry.message);
    // The frame and the background at once, before the window hears its size.
    EXPECT_EQ(shown, (std::vector<UINT>{WM_SHOWWINDOW, WM_NCPAINT, WM_ERASEBKGND, WM_SIZE}));
    PostMessage(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    Log().clear();
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, hwnd);
    DispatchMessage(&msg);
    std::vector<UINT> order;
    for (const Logged& entry : Log())
        order.push_back(entry.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_PAINT})); // erased already
    EXPECT_FALSE(g_last_erase);
    // Painted: the next trip waits for input at once.
    EXPECT_EQ(PaintsUntilTheWait(), std::vector<UINT>{});
}

TEST_F(PaintTest, WhatIsInvalidatedDecidesTheMessagesOfThePaint) {
    struct Case {
        const char* name;
        void (*invalidate)(HWND);
        std::vector<UINT> paints;
    };
    const Case cases[] = {
        {"client, no erase", [](HWND h) { InvalidateRect(h, nullptr, FALSE); }, {WM_PAINT}},
        {"client, erase",
         [](HWND h) { InvalidateRect(h, nullptr, TRUE); },
         {WM_PAINT, WM_ERASEBKGND}},
        {"invalidated, then validated",
         [](HWND h) {
             InvalidateRect(h, nullptr, TRUE);
             ValidateRect(h, nullptr);
         },
         {}},
        {"two parts: one paint",
         [](HWND h) {
             RECT a{0, 0, 2, 1};
             RECT b{5, 2, 8, 3};
             InvalidateRect(h, &a, FALSE);
             InvalidateRect(h, &b, FALSE);
         },
         {WM_PAINT}},
        {"the whole screen",
         [](HWND) { InvalidateRect(0, nullptr, TRUE); },
         {WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}},
        {"nothing", [](HWND) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Script("");
        HWND hwnd = Plain(2, 2, 20, 6);
        PaintsUntilTheWait(); // its first paint
        c.invalidate(hwnd);
        EXPECT_EQ(PaintsUntilTheWait(), c.paints);
    }
}

TEST_F(PaintTest, BeginPaintTellsThePartInClientCellsAndUpdateWindowPaintsAtOnce) {
    Script("");
    HWND hwnd = Plain(2, 2, 20, 6);
    PaintsUntilTheWait();
    RECT a{1, 1, 3, 2};
    RECT b{4, 3, 6, 4};
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    Log().clear();
    UpdateWindow(hwnd);
    ASSERT_EQ(LogOf(WM_PAINT).size(), 1u);
    // The region is kept as one rectangle around both parts.
    EXPECT_EQ(g_last_paint.left, 1);
    EXPECT_EQ(g_last_paint.top, 1);
    EXPECT_EQ(g_last_paint.right, 6);
    EXPECT_EQ(g_last_paint.bottom, 4);
    // Nothing is left to paint: UpdateWindow sends nothing now.
    Log().clear();
    UpdateWindow(hwnd);
    EXPECT_TRUE(LogOf(WM_PAINT).empty());
}

TEST_F(PaintTest, AWindowBelowPaintsNoneOfTheCellsOfTheWindowAbove) {
    Script("");
    HWND below = Plain(0, 0, 30, 10);
    Plain(10, 4, 30, 10); // above it, its frame over the other's client area
    PaintsUntilTheWait();
    std::string before = Screen();
    // The background of the window below is erased again, and must leave the
    // frame of the other alone.
    InvalidateRect(below, nullptr, TRUE);
    EXPECT_EQ(PaintsUntilTheWait(), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_EQ(Screen(), before);
}

TEST_F(PaintTest, PlacingAWindowPaintsWhatChangedOnly) {
    struct Case {
        const char* name;
        int first_show; // how the window is shown before the step
        int show;       // the step
        std::vector<UINT> at_once;
        std::vector<UINT> queued; // the window's and its child's paints afterwards
    };
    const Case cases[] = {
        // The frame changes; the client area stays as it was.
        {"minimized: the icon is all frame", SW_SHOWNORMAL, SW_MINIMIZE, {WM_NCPAINT}, {}},
        {"restored from the icon: the window and its child anew",
         SW_SHOWMINIMIZED,
         SW_RESTORE,
         {WM_NCPAINT, WM_ERASEBKGND},
         {WM_PAINT, WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}},
        {"shown again, same place", SW_SHOWNORMAL, SW_SHOWNORMAL, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Script("");
        WNDCLASS wc{};
        wc.lpfnWndProc = SelfPaintingProc;
        wc.lpszClassName = "SelfPainting";
        RegisterClass(&wc);
        HWND hwnd = CreateWindow("SelfPainting", "plano", WS_OVERLAPPEDWINDOW, 2, 2, 30, 10, 0, 0,
                                 0, nullptr);
        HWND child = CreateWindow("SelfPainting", "hijo", WS_CHILD | WS_VISIBLE, 1, 1, 5, 2, hwnd,
                                  0, 0, nullptr);
        ShowWindow(hwnd, c.first_show);
        PaintsUntilTheWait();
        Log().clear();
        ShowWindow(hwnd, c.show);
        std::vector<UINT> at_once;
        for (const Logged& entry : Log())
            if (IsPaintMessage(entry.message)) {
                EXPECT_EQ(entry.hwnd, hwnd);
                at_once.push_back(entry.message);
            }
        EXPECT_EQ(at_once, c.at_once);
        EXPECT_EQ(PaintsUntilTheWait(), c.queued);
        (void)child;
    }
}

TEST_F(PaintTest, AHiddenWindowLeavesItsCellsToTheWindowBelowAndTheDesktop) {
    Script("");
    HWND below = Plain(0, 0, 30, 10);
    HWND above = Plain(10, 4, 30, 10);
    PaintsUntilTheWait();
    Log().clear();
    ShowWindow(above, SW_HIDE);
    EXPECT_EQ(PaintsUntilTheWait(), (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
    for (const Logged& entry : LogOf(WM_PAINT))
        EXPECT_EQ(entry.hwnd, below);
    // Nothing of the hidden window is left on the screen: it is the same as
    // that of the window below alone.
    std::string with_one = Screen();
    Restart();
    Script("");
    Plain(0, 0, 30, 10);
    PaintsUntilTheWait();
    EXPECT_EQ(Screen(), with_one);
}

TEST_F(PaintTest, UpdateWindowPaintsTheChildrenWithSomethingToPaintToo) {
    Script("");
    HWND parent = Plain(0, 0, 30, 10);
    HWND child = CreateWindow("SelfPainting", "hijo", WS_CHILD | WS_VISIBLE, 1, 1, 5, 2, parent, 0,
                              0, nullptr);
    PaintsUntilTheWait();
    InvalidateRect(child, nullptr, FALSE);
    Log().clear();
    UpdateWindow(parent);
    ASSERT_EQ(LogOf(WM_PAINT).size(), 1u);
    EXPECT_EQ(LogOf(WM_PAINT)[0].hwnd, child);
}

TEST_F(PaintTest, FramePartsDrawnAtOnceLeaveTheScreenAWholeRepaintWouldShow) {
    struct Case {
        const char* name;
        void (*change)(HWND);
        std::vector<UINT> at_once; // paint messages sent by the call itself
    };
    const Case cases[] = {
        {"a new position: the bar alone, no message",
         [](HWND h) { SetScrollPos(h, SB_VERT, 70, TRUE); },
         {}},
        {"a new range, the bar stays", [](HWND h) { SetScrollRange(h, SB_VERT, 0, 10, TRUE); }, {}},
        {"the bar goes: the frame, and the column it gives the client area erased",
         [](HWND h) { SetScrollRange(h, SB_VERT, 0, 0, TRUE); },
         {WM_NCPAINT, WM_ERASEBKGND}},
        {"the bar comes back: the frame",
         [](HWND h) {
             SetScrollRange(h, SB_VERT, 0, 0, TRUE);
             PaintsOf(h);
             SetScrollRange(h, SB_VERT, 0, 100, TRUE);
         },
         {WM_NCPAINT}},
        {"a new caption",
         [](HWND h) { SendMessage(h, WM_SETTEXT, 0, (LONG)(LPSTR) "Otro titulo"); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Script("");
        RegisterTestClass();
        HWND hwnd = MainWindow();
        SetScrollRange(hwnd, SB_VERT, 0, 100, FALSE);
        SetScrollPos(hwnd, SB_VERT, 30, FALSE);
        InvalidateRect(0, nullptr, TRUE);
        PaintsUntilTheWait();
        Log().clear();
        c.change(hwnd);
        EXPECT_EQ(PaintsOf(hwnd), c.at_once);
        std::string drawn = Screen();
        InvalidateRect(0, nullptr, TRUE);
        EXPECT_EQ(drawn, Screen());
    }
}

} // namespace
