// Dialogs from templates: the end of a dialog and its WM_DESTROY, the keys of
// the dialog manager along a tab order that differs from the order on the
// screen, mnemonics, Esc and Close as IDCANCEL, and clicks on buttons.
#include "screen/backend.h"
#include "user_test_support.h"

namespace {

BOOL g_init_result = FALSE;

// Ends the dialog with the id of whatever command reaches it.
BOOL FAR PASCAL EndingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    if (message == WM_INITDIALOG)
        return g_init_result;
    if (message == WM_COMMAND)
        EndDialog(hwnd, wParam + 1000);
    return FALSE;
}

// What the screen showed when the first command came, and what it shows when
// every window paints anew.
std::string g_drawn, g_repainted;
std::size_t g_logged_before_command = 0;

BOOL FAR PASCAL LookingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class DialogTest : public UserTest {
  protected:
    int Run(const std::string& script) {
        RegisterTestClass();
        HWND hwnd = MainWindow();
        Script(script);
        return DialogBox(1, "Orden", hwnd, MakeProcInstance(EndingDialogProc, 1));
    }
};

class DialogScreenTest : public DialogTest {
  public:
    static DialogScreenTest* current;
    std::string Now() { return Screen(); }
};
DialogScreenTest* DialogScreenTest::current = nullptr;

BOOL FAR PASCAL LookingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && g_drawn.empty()) {
        g_logged_before_command = Log().size();
        g_drawn = DialogScreenTest::current->Now();
        InvalidateRect(0, nullptr, TRUE);
        g_repainted = DialogScreenTest::current->Now();
    }
    return EndingDialogProc(hwnd, message, wParam, lParam);
}

TEST_F(DialogScreenTest, AShownDialogIsDrawnAtOnceAndItsOwnerPaintsNothingAnew) {
    current = this;
    g_drawn.clear();
    RegisterTestClass();
    HWND hwnd = MainWindow();
    Script("Esc\n");
    Now(); // the owner's first paint
    Log().clear();
    EXPECT_EQ(DialogBox(1, "Orden", hwnd, MakeProcInstance(LookingDialogProc, 1)), IDCANCEL + 1000);
    // Up to the dialog's first command the owner heard no paint message: the
    // dialog was drawn over it.
    ASSERT_LE(g_logged_before_command, Log().size());
    for (std::size_t i = 0; i < g_logged_before_command; ++i) {
        const Logged& entry = Log()[i];
        if (entry.hwnd == hwnd) {
            EXPECT_TRUE(entry.message != WM_PAINT && entry.message != WM_NCPAINT &&
                        entry.message != WM_ERASEBKGND)
                << entry.message;
        }
    }
    ASSERT_FALSE(g_drawn.empty());
    EXPECT_EQ(g_drawn, g_repainted);
}

TEST_F(DialogTest, EndDialogEndsTheLoopThenTheDialogIsDestroyed) {
    EXPECT_EQ(Run("Esc\n"), IDCANCEL + 1000);
    std::vector<UINT> order;
    for (const Logged& entry : Log())
        if (entry.message == WM_INITDIALOG || entry.message == WM_COMMAND ||
            entry.message == WM_DESTROY)
            order.push_back(entry.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_INITDIALOG, WM_COMMAND, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(LogOf(WM_DESTROY)[0].hwnd));
    EXPECT_EQ(LogOf(WM_COMMAND)[0].wParam, IDCANCEL);
}

TEST_F(DialogTest, KeysFollowTheTemplateOrderAndMnemonicsPressTheirButton) {
    struct Case {
        const char* script;
        int command;
    } cases[] = {
        {"Enter\n", IDOK}, // nothing focused, no default push button
        {"Tab\nSpace\n", kUnoId},
        {"Tab\nTab\nSpace\n", kTresId}, // template order, not left to right
        {"Tab\nTab\nTab\nEnter\n", kDosId},
        {"Tab\nTab\nTab\nTab\nEnter\n", kUnoId}, // round again
        {"Shift+Tab\nEnter\n", kDosId},
        {"Tab\nShift+Tab\nEnter\n", kDosId},
        {"d\n", kDosId},
        {"Alt+t\n", kTresId},
        {"U\n", kUnoId},
        {"x\nEsc\n", IDCANCEL}, // a letter of no button does nothing
        {"Alt+F4\n", IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        EXPECT_EQ(Run(c.script), c.command + 1000);
    }
}

TEST_F(DialogTest, InitDialogTrueFocusesTheFirstTabStop) {
    g_init_result = TRUE;
    int result = Run("Enter\n");
    g_init_result = FALSE;
    EXPECT_EQ(result, kUnoId + 1000);
}

TEST_F(DialogTest, ClicksOnButtonsAndOnTheCloseBox) {
    // The 40 x 8 dialog stands at column 19, row 7 of the 80 x 25 screen; its
    // buttons sit on row 13 at columns 22, 35 and 48; the system-menu box is
    // at 20-22, and the menu it drops has Close on row 10.
    struct Case {
        const char* script;
        int command;
    } cases[] = {
        {"click 24 13\n", kUnoId},
        {"click 38 13\n", kDosId},
        {"click 50 13\n", kTresId},
        {"dblclick 21 7\n", IDCANCEL},
        {"click 21 7\nclick 22 10\n", IDCANCEL},
        {"click 21 7\nEsc\nclick 21 7\nc\n", IDCANCEL},
        {"click 5 5\ndblclick 21 7\n", IDCANCEL}, // the window below takes no clicks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        EXPECT_EQ(Run(c.script), c.command + 1000);
    }
}

TEST_F(DialogTest, EnterWithNoButtonFocusedPressesTheDefaultPushButton) {
    struct Case {
        const char* script;
        int command;
    } cases[] = {{"Enter\n", 22}, {"Tab\nEnter\n", 21}, {"Tab\nTab\nEnter\n", 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        RegisterTestClass();
        HWND hwnd = MainWindow();
        Script(c.script);
        EXPECT_EQ(DialogBox(1, "defecto", hwnd, MakeProcInstance(EndingDialogProc, 1)),
                  c.command + 1000);
    }
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
    RegisterTestClass();
    HWND hwnd = MainWindow();
    Script("");
    EXPECT_EQ(DialogBox(1, "nada", hwnd, MakeProcInstance(EndingDialogProc, 1)), -1);
}

} // namespace
