// The "listbox" class: copies of added rows, the selection through resets,
// keys and clicks, and the redraw switch that holds the screen.
#include <cstring>

#include "screen/backend.h"
#include "user_test_support.h"

namespace {

class ListBoxTest : public UserTest {
  protected:
    // A list box over the whole client area of a maximized window, as the
    // editor makes it: client row 0 is screen row 2.
    void MakeList(int rows) {
        RegisterTestClass();
        main_ = MainWindow();
        RECT rect;
        GetClientRect(main_, &rect);
        list_ = CreateWindow("LISTBOX", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, rect.right,
                             rect.bottom, main_, 1, GetWindowWord(main_, GWW_HINSTANCE), nullptr);
        ASSERT_NE(list_, 0);
        for (int i = 0; i < rows; ++i)
            Add(("fila " + std::to_string(i)).c_str());
    }
    LONG Add(const char* text) { return SendMessage(list_, LB_ADDSTRING, 0, (LONG)(LPSTR)text); }
    int Selection() { return SendMessage(list_, LB_GETCURSEL, 0, 0); }

    HWND main_ = 0;
    HWND list_ = 0;
};

TEST_F(ListBoxTest, RowsAreCopiesInTheOrderAdded) {
    MakeList(0);
    char text[16] = "primera";
    EXPECT_EQ(Add(text), 0);
    std::strcpy(text, "cambiada");
    EXPECT_EQ(Add("segunda"), 1);
    EXPECT_EQ(SendMessage(list_, LB_GETCOUNT, 0, 0), 2);
    char row[32];
    EXPECT_EQ(SendMessage(list_, LB_GETTEXT, 0, (LONG)(LPSTR)row), 7);
    EXPECT_STREQ(row, "primera");
    EXPECT_EQ(SendMessage(list_, LB_GETTEXT, 5, (LONG)(LPSTR)row), LB_ERR);
}

TEST_F(ListBoxTest, ResetClearsRowsAndSelection) {
    MakeList(5);
    EXPECT_EQ(Selection(), LB_ERR);
    EXPECT_EQ(SendMessage(list_, LB_SETCURSEL, 3, 0), 3);
    EXPECT_EQ(Selection(), 3);
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list_, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Selection(), LB_ERR);
    for (int i = 0; i < 5; ++i)
        Add("otra");
    EXPECT_EQ(Selection(), LB_ERR); // the old selection does not come back
    EXPECT_EQ(SendMessage(list_, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(Selection(), LB_ERR);
}

TEST_F(ListBoxTest, KeysAndClicksSelectRows) {
    struct Case {
        const char* script;
        int selection;
    } cases[] = {
        {"Down\n", 0}, // from no selection to the first row
        {"Up\n", 0},
        {"Down\nDown\nDown\n", 2},
        {"End\n", 4},
        {"End\nDown\n", 4},
        {"End\nHome\nUp\n", 0},
        {"click 10 5\n", 3},              // screen row 5 is row 3
        {"click 10 5\nDown\n", 4},        // the list box now has the focus
        {"click 10 5\nclick 10 20\n", 3}, // below the last row: nothing
        {"PgDn\n", LB_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        MakeList(5);
        Script(c.script);
        EXPECT_THROW(RunLoop(), win16::InputEnded);
        EXPECT_EQ(Selection(), c.selection);
    }
}

// A typed character selects the next row that begins with it, round to the
// top, as the main window's list does for "BORRADA" and "FICHA NO
// CONSISTENTE" rows; the window's own keys reach it before it has the focus.
TEST_F(ListBoxTest, ATypedCharacterSelectsTheNextRowBeginningWithIt) {
    struct Case {
        const char* script;
        int selection;
    } cases[] = {
        {"f\n", 1},             // from no selection, the first such row
        {"F\n", 1},             // either case
        {"f\nf\n", 3},          // the next one after the selected row
        {"f\nf\nf\n", 1},       // round to the top
        {"End\nb\n", 0},        // from the last row round to the first
        {"Down\n1\n", 2},       // digits too
        {"Down\nx\n", 0},       // no row begins with it: the selection stays
        {"click 10 4\nf\n", 3}, // the list box itself, once it has the focus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        MakeList(0);
        for (const char* row : {"BORRADA", "FICHA NO CONSISTENTE", "10014 [B$]", "ficha", "20"})
            Add(row);
        Script(c.script);
        EXPECT_THROW(RunLoop(), win16::InputEnded);
        EXPECT_EQ(Selection(), c.selection);
    }
}

TEST_F(ListBoxTest, RedrawOffHoldsTheOldRowsUntilTurnedOn) {
    MakeList(0);
    Add("vieja uno");
    Add("vieja dos");
    auto rows_shown = [&] {
        std::string screen = Screen();
        std::string first = screen.substr(2 * 81, 9);
        std::string second = screen.substr(3 * 81, 9);
        return first + "|" + second;
    };
    EXPECT_EQ(rows_shown(), "vieja uno|vieja dos");

    SendMessage(list_, WM_SETREDRAW, FALSE, 0);
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
    Add("nueva uno");
    EXPECT_EQ(rows_shown(), "vieja uno|vieja dos");
    SendMessage(list_, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(rows_shown(), "nueva uno|         ");
}

} // namespace
