// Input through the default window procedure: the window's scroll bar by
// mouse and by the page keys, and the menu bar by Alt+letter, F10 and clicks.
#include "screen/backend.h"
#include "user/screen_grid.h"
#include "user_test_support.h"

namespace {

class InputTest : public UserTest {
  protected:
    // Runs the script against a maximized 80 x 25 window whose scroll bar
    // (column 79, rows 2 to 24: arrows on rows 2 and 24, track 3 to 23) has
    // the range 0 to 100 and the position 50 (thumb on row 13).
    void RunOnWindow(const std::string& script) {
        RegisterTestClass();
        HWND hwnd = MainWindow();
        SetScrollRange(hwnd, SB_VERT, 0, 100, FALSE);
        SetScrollPos(hwnd, SB_VERT, 50, TRUE);
        Script(script);
        EXPECT_THROW(RunLoop(), win16::InputEnded);
        window_ = hwnd;
    }

    std::vector<std::pair<int, int>> ScrollMessages() {
        std::vector<std::pair<int, int>> codes;
        for (const Logged& entry : LogOf(WM_VSCROLL))
            codes.emplace_back(entry.wParam, LOWORD(entry.lParam));
        return codes;
    }

    std::vector<int> Commands() { return WParamsOf(WM_COMMAND); }

    HWND window_ = 0;
};

TEST_F(InputTest, ScrollBarPartsGiveTheirCodes) {
    using Codes = std::vector<std::pair<int, int>>;
    struct Case {
        const char* script;
        Codes codes; // code and thumb position
    } cases[] = {
        {"click 79 2\n", {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"click 79 24\n", {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"click 79 3\n", {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"click 79 12\n", {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"click 79 14\n", {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"click 79 23\n", {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"drag 79 13 79 23\n", {{SB_THUMBTRACK, 100}, {SB_THUMBPOSITION, 100}, {SB_ENDSCROLL, 0}}},
        {"drag 79 13 79 3\n", {{SB_THUMBTRACK, 0}, {SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0}}},
        {"click 79 13\n", {{SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 0}}},
        {"PgUp\n", {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"PgDn\n", {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"Ctrl+PgUp\n", {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"Ctrl+PgDn\n", {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"click 40 10\nDown\n", {}},
        // The second press of a double click is a press of its own.
        {"dblclick 79 24\n",
         {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"dblclick 79 14\n",
         {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        RunOnWindow(c.script);
        EXPECT_EQ(ScrollMessages(), c.codes);
        // The procedure does not move the thumb, so the position stays.
        EXPECT_EQ(GetScrollPos(window_, SB_VERT), 50);
    }
}

TEST_F(InputTest, ScrollPositionIsClampedIntoTheRangeAndShownOnlyWhenRedrawn) {
    RegisterTestClass();
    HWND hwnd = MainWindow();
    SetScrollRange(hwnd, SB_VERT, 0, 100, TRUE);
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 250, TRUE), 0);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 100);
    SetScrollRange(hwnd, SB_VERT, 0, 40, FALSE);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 40);
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, -5, TRUE), 40);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);

    auto thumb_row = [&] {
        std::string screen = Screen();
        for (int row = 0; row < 25; ++row)
            if (screen[static_cast<std::size_t>(row) * 81 + 79] == '#')
                return row;
        return -1;
    };
    EXPECT_EQ(thumb_row(), 3);
    SetScrollPos(hwnd, SB_VERT, 20, FALSE);
    EXPECT_EQ(thumb_row(), 3); // not redrawn yet
    SetScrollPos(hwnd, SB_VERT, 20, TRUE);
    EXPECT_EQ(thumb_row(), 13);
}

TEST_F(InputTest, MenuItemsAreChosenByMnemonicF10AndClicks) {
    // The bar reads " Abrir  Borrar  Cerrar" on row 1.
    struct Case {
        const char* script;
        std::vector<int> commands;
    } cases[] = {
        {"Alt+B\n", {kEraseId}},
        {"Alt+c\n", {kCloseId}},
        {"Alt+Z\nb\n", {}},
        {"F10\nEnter\n", {kOpenId}},
        {"F10\nRight\nRight\nEnter\n", {kCloseId}},
        {"F10\nLeft\nEnter\n", {kCloseId}},
        {"F10\nb\n", {kEraseId}},
        {"F10\nEsc\nEnter\n", {}},
        {"click 9 1\n", {kEraseId}},
        {"click 1 1\nclick 17 1\n", {kOpenId, kCloseId}},
        {"click 7 1\n", {}},
        {"F10\nclick 3 1\n", {kOpenId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        RunOnWindow(c.script);
        EXPECT_EQ(Commands(), c.commands);
    }
}

// The input ending while F10 works the menu bar leaves its item highlighted
// on the screen of that run only: a fresh start ends the keyboard mode, so
// that the next run's window (which gets the same handle) shows none.
TEST_F(InputTest, AFreshStartEndsTheMenuBarsKeyboardMode) {
    auto highlighted = [] {
        std::string cols;
        for (int col = 0; col < 22; ++col)
            if (win16::ScreenGrid().At(col, 1).role == win16::CellRole::MenuSelected)
                cols += std::to_string(col) + " ";
        return cols;
    };
    RunOnWindow("F10\nRight\n");
    Screen();
    EXPECT_EQ(highlighted(), "8 9 10 11 12 13 "); // "Borrar"
    Restart();
    RegisterTestClass();
    ASSERT_EQ(MainWindow(), window_);
    Screen();
    EXPECT_EQ(highlighted(), "");
}

} // namespace

// Each box of the caption answers with the code of the box that is painted
// in that cell, with either or both of the minimize and maximize boxes.
TEST_F(InputTest, CaptionBoxesAnswerClicksAsTheyArePainted) {
    struct Case {
        DWORD boxes;
        const char* painted;    // the right end of the caption row
        std::vector<int> codes; // of a click on columns 73, 76, 79 and 1
    } cases[] = {
        {WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         "[v][^]",
         {HTCAPTION, HTMINBUTTON, HTMAXBUTTON, HTSYSMENU}},
        {WS_MINIMIZEBOX, "   [v]", {HTCAPTION, HTCAPTION, HTMINBUTTON, HTSYSMENU}},
        {WS_MAXIMIZEBOX, "   [^]", {HTCAPTION, HTCAPTION, HTMAXBUTTON, HTSYSMENU}},
    };
    const int columns[] = {73, 76, 79, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.painted);
        std::vector<int> codes;
        for (int col : columns) {
            // A click on a box acts on the window, so each click has a window of its own.
            Restart();
            RegisterTestClass();
            MainWindow(WS_CAPTION | WS_SYSMENU | WS_MAXIMIZE | c.boxes);
            EXPECT_EQ(Screen().substr(74, 6), c.painted);
            Script("click " + std::to_string(col) + " 0\n");
            EXPECT_THROW(RunLoop(), win16::InputEnded);
            std::vector<int> clicks = WParamsOf(WM_NCLBUTTONDOWN);
            codes.push_back(clicks.empty() ? -1 : clicks[0]);
        }
        EXPECT_EQ(codes, c.codes);
    }
}
