// The cells under a window whose class keeps them: given back when it goes,
// with no paint for the windows under it, unless what lay under it changed
// while it was up; and the system menu, which covers windows without their
// painting again.
#include <vector>

#include "screen/backend.h"
#include "user/paint.h"
#include "user/screen_grid.h"
#include "user_test_support.h"

namespace {

bool IsPaintMessage(UINT message) {
    return message == WM_PAINT || message == WM_NCPAINT || message == WM_ERASEBKGND;
}

LONG FAR PASCAL PaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return LoggingWndProc(hwnd, message, wParam, lParam);
    Log().push_back({hwnd, message, wParam, lParam});
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
}

class SavedBitsTest : public UserTest {
  protected:
    void RegisterClasses() {
        WNDCLASS wc{};
        wc.lpfnWndProc = PaintingProc;
        wc.lpszClassName = "Plano";
        RegisterClass(&wc);
        wc.lpszClassName = "Guarda";
        wc.style = CS_SAVEBITS;
        RegisterClass(&wc);
    }
    HWND Shown(const char* cls, const char* title, int col, int row, int width, int height) {
        HWND hwnd = CreateWindow(cls, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, col, row, width,
                                 height, 0, 0, 0, nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        return hwnd;
    }
    // Every cell the user would see at the next wait, roles included.
    static std::vector<win16::Cell> Cells() {
        win16::DeliverPaints();
        const win16::CellGrid& grid = win16::ScreenShown();
        std::vector<win16::Cell> cells;
        for (int row = 0; row < grid.Height(); ++row)
            for (int col = 0; col < grid.Width(); ++col)
                cells.push_back(grid.At(col, row));
        return cells;
    }
    // The paint messages of the window, those sent at once and those the
    // queue brings until it would wait.
    static std::vector<UINT> PaintsOf(HWND hwnd) {
        win16::DeliverPaints();
        std::vector<UINT> paints;
        for (const Logged& entry : Log())
            if (entry.hwnd == hwnd && IsPaintMessage(entry.message))
                paints.push_back(entry.message);
        return paints;
    }
};

TEST_F(SavedBitsTest, WhatLayUnderAWindowThatKeepsItComesBackWithoutPaintsUnlessItChanged) {
    struct Case {
        const char* name;
        const char* popup_class;
        void (*meanwhile)(HWND below); // done while the popup is up
        void (*go)(HWND popup);
        bool below_paints;
    };
    auto destroy = [](HWND p) { DestroyWindow(p); };
    auto hide = [](HWND p) { ShowWindow(p, SW_HIDE); };
    auto nothing = [](HWND) {};
    // The caption of the window below, under the popup, is drawn anew: the
    // kept cells show the old one.
    auto new_caption = [](HWND b) {
        SendMessage(b, WM_SETTEXT, 0, (LONG)(LPSTR) "nuevo titulo abajo");
    };
    // The window below paints its client area, cut by the popup.
    auto repainted = [](HWND b) {
        InvalidateRect(b, nullptr, TRUE);
        UpdateWindow(b);
    };
    const Case cases[] = {
        {"destroyed, nothing changed under it", "Guarda", nothing, destroy, false},
        {"hidden, nothing changed under it", "Guarda", nothing, hide, false},
        {"destroyed after a new caption under it", "Guarda", new_caption, destroy, true},
        {"destroyed after the window below painted", "Guarda", repainted, destroy, true},
        {"hidden after the window below painted", "Guarda", repainted, hide, true},
        {"of a class that keeps nothing", "Plano", nothing, destroy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the window below shows alone, after the change.
        Restart();
        Script("");
        RegisterClasses();
        HWND alone = Shown("Plano", "abajo", 0, 0, 40, 12);
        c.meanwhile(alone);
        std::vector<win16::Cell> expected = Cells();

        Restart();
        Script("");
        RegisterClasses();
        HWND below = Shown("Plano", "abajo", 0, 0, 40, 12);
        Cells();
        HWND popup = Shown(c.popup_class, "encima", 4, 0, 24, 7); // over the caption
        Cells();
        c.meanwhile(below);
        Cells();
        Log().clear();
        c.go(popup);
        EXPECT_EQ(!PaintsOf(below).empty(), c.below_paints);
        EXPECT_EQ(Cells(), expected);
    }
}

TEST_F(SavedBitsTest, AWindowAboveTheOneThatGoesKeepsItsCells) {
    Script("");
    RegisterClasses();
    Shown("Plano", "abajo", 0, 0, 40, 12);
    HWND popup = Shown("Guarda", "guarda", 4, 2, 24, 7);
    Shown("Plano", "arriba", 20, 5, 30, 8); // over part of the popup
    Cells();
    DestroyWindow(popup);
    std::vector<win16::Cell> after = Cells();

    Restart();
    Script("");
    RegisterClasses();
    Shown("Plano", "abajo", 0, 0, 40, 12);
    Shown("Plano", "arriba", 20, 5, 30, 8);
    EXPECT_EQ(after, Cells());
}

TEST_F(SavedBitsTest, TheSystemMenuComesAndGoesWithoutPaints) {
    for (const char* keys : {"Alt+Space\nEsc\n", "Alt+Space\nDown\nDown\nEsc\n"}) {
        SCOPED_TRACE(keys);
        Restart();
        Script(keys);
        RegisterTestClass();
        HWND main = MainWindow();
        std::vector<win16::Cell> before = Cells();
        Log().clear();
        MSG msg;
        try {
            for (;;) {
                GetMessage(&msg, 0, 0, 0);
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        } catch (const win16::InputEnded&) {
        }
        EXPECT_EQ(LogOf(WM_SYSCOMMAND).size(), 1u); // the menu was dropped
        EXPECT_TRUE(PaintsOf(main).empty());
        EXPECT_EQ(Cells(), before);
    }
}

} // namespace
