// The dialog manager asks the control a key is for what it keeps for
// itself (WM_GETDLGCODE) before it acts on the key, and presses buttons with
// BM_CLICK.
#include "screen/backend.h"
#include "user_test_support.h"

namespace {

LONG g_wants = 0;
HWND g_control = 0;

// A control of the program's own that keeps what g_wants says.
LONG FAR PASCAL WantingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE)
        return g_wants;
    return LoggingWndProc(hwnd, message, wParam, lParam);
}

// Puts the wanting control in the dialog and gives it the focus; logs the
// commands, ending nothing.
BOOL FAR PASCAL HostingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_control = CreateWindow("Wanting", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 1, 1, 5, 1,
                                 hwnd, 0, 0, nullptr);
        SetFocus(g_control);
        return FALSE;
    }
    if (message == WM_COMMAND)
        Log().push_back({hwnd, message, wParam, lParam});
    return FALSE;
}

class DialogCodeTest : public UserTest {
  protected:
    // The dialog "Orden" with the wanting control focused, on the script.
    void RunDialog(LONG wants, const std::string& script) {
        Restart();
        g_wants = wants;
        RegisterTestClass();
        WNDCLASS wc{};
        wc.lpfnWndProc = WantingProc;
        wc.lpszClassName = "Wanting";
        RegisterClass(&wc);
        HWND main = MainWindow();
        Script(script);
        EXPECT_THROW(DialogBox(1, "Orden", main, MakeProcInstance(HostingDialogProc, 1)),
                     win16::InputEnded);
    }
};

TEST_F(DialogCodeTest, WhatTheFocusedControlWantsItGetsAndTheRestTheDialogManagerDoes) {
    struct Case {
        const char* name;
        LONG wants;
        bool gets_tab;  // the Tab key reaches the control (else the focus moves on)
        bool gets_char; // 'u' reaches it (else it presses the button "&Uno")
    } cases[] = {
        {"nothing", 0, false, false},
        {"tab", DLGC_WANTTAB, true, false},
        {"chars", DLGC_WANTCHARS, false, true},
        {"arrows only", DLGC_WANTARROWS, false, false},
        {"every message", DLGC_WANTMESSAGE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each key on a dialog of its own, the control focused.
        RunDialog(c.wants, "Tab\n");
        bool got_tab = false;
        for (const Logged& entry : Log())
            got_tab |=
                entry.hwnd == g_control && entry.message == WM_KEYDOWN && entry.wParam == VK_TAB;
        bool lost_focus = false;
        for (const Logged& entry : LogOf(WM_KILLFOCUS))
            lost_focus |= entry.hwnd == g_control;
        EXPECT_EQ(got_tab, c.gets_tab);
        EXPECT_EQ(lost_focus, !c.gets_tab);

        RunDialog(c.wants, "u\n");
        bool got_char = false;
        for (const Logged& entry : Log())
            got_char |= entry.hwnd == g_control && entry.message == WM_CHAR && entry.wParam == 'u';
        EXPECT_EQ(got_char, c.gets_char);
        EXPECT_EQ(WParamsOf(WM_COMMAND),
                  c.gets_char ? std::vector<int>{} : std::vector<int>{kUnoId});
    }
}

} // namespace
