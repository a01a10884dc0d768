// The queue and the quit request: posted messages come before WM_QUIT, quit
// requests coalesce with the first exit code standing, a dialog's loop ends
// on a pending quit and leaves it for the outer loop, and a message box waits
// for its key even then.
#include "screen/backend.h"
#include "user_test_support.h"

#include <cstring>

namespace {

int g_quit_on_ok = 0;

BOOL FAR PASCAL QuittingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    if (message == WM_COMMAND && wParam == IDOK)
        PostQuitMessage(g_quit_on_ok);
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return FALSE;
}

class MessageQueueTest : public UserTest {};

TEST_F(MessageQueueTest, PostedMessagesComeBeforeTheQuitWhoseFirstCodeStands) {
    RegisterTestClass();
    HWND hwnd = MainWindow();
    Script("");
    PostQuitMessage(7);
    PostMessage(hwnd, WM_USER + 1, 3, 0);
    PostQuitMessage(0);
    PostMessage(hwnd, WM_USER + 2, 4, 0);

    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 2);
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7);
    // One WM_QUIT only: what comes next is the paint of the window, which
    // has not been painted yet, and then the wait for the (empty) script.
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, hwnd);
    DispatchMessage(&msg);
    EXPECT_THROW(GetMessage(&msg, 0, 0, 0), win16::InputEnded);
}

TEST_F(MessageQueueTest, DialogLoopEndsOnQuitAndTheOuterLoopGetsTheFirstCode) {
    RegisterTestClass();
    HWND hwnd = MainWindow();
    g_quit_on_ok = 5;
    Script("Enter\n"); // no button has the focus and none is default: IDOK
    int result = DialogBox(1, "orden", hwnd, MakeProcInstance(QuittingDialogProc, 1));

    EXPECT_EQ(result, 0);
    ASSERT_EQ(LogOf(WM_DESTROY).size(), 1u);
    HWND dialog = LogOf(WM_DESTROY)[0].hwnd;
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetFocus(), hwnd);
    // The WM_DESTROY handler's PostQuitMessage(0) does not replace the 5.
    EXPECT_EQ(RunLoop(), 5);
}

TEST_F(MessageQueueTest, MessageBoxWaitsForItsKeyWithAQuitPending) {
    RegisterTestClass();
    HWND hwnd = MainWindow();
    PostQuitMessage(1);
    Script("x\nPgDn\nscreen\n");
    EXPECT_THROW(MessageBox(hwnd, "Linea uno\nLinea dos", "Aviso", MB_OK), win16::InputEnded);
    EXPECT_NE(output_.str().find("Linea dos"), std::string::npos);
}

TEST_F(MessageQueueTest, MessageBoxClosesOnEnterSpaceEscOrItsButton) {
    const char* closers[] = {"Enter\n", "Space\n", "Esc\n", "Alt+F4\n", "click 39 13\n"};
    for (const char* closer : closers) {
        SCOPED_TRACE(closer);
        Restart();
        PostQuitMessage(1);
        // The box of one line over the whole screen has its OK button on row 13.
        Script(std::string("x\n") + closer);
        EXPECT_EQ(MessageBox(0, "Hola", nullptr, MB_OK | MB_ICONHAND), IDOK);
        MSG msg;
        EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
        EXPECT_EQ(msg.wParam, 1);
    }
}

TEST_F(MessageQueueTest, CloseDestroysTheWindowAndItsChildren) {
    // Alt+F4, a double click on the system-menu box, and Close of the system
    // menu chosen by its letter or by a click on its row (row 8 of the menu
    // dropped under the box).
    const char* closers[] = {"Alt+F4\n", "dblclick 1 0\n", "click 1 0\nc\n", "Alt+Space\nc\n",
                             "click 1 0\nclick 3 8\n"};
    for (const char* closer : closers) {
        SCOPED_TRACE(closer);
        Restart();
        RegisterTestClass();
        HWND hwnd = MainWindow();
        HWND child =
            CreateWindow("TestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 5, hwnd, 1, 1, nullptr);
        Script(closer);
        EXPECT_THROW(RunLoop(), win16::InputEnded);

        std::vector<Logged> destroyed = LogOf(WM_DESTROY);
        ASSERT_EQ(destroyed.size(), 2u);
        EXPECT_EQ(destroyed[0].hwnd, hwnd);
        EXPECT_EQ(destroyed[1].hwnd, child);
        EXPECT_EQ(LogOf(WM_CLOSE).size(), 1u);
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_FALSE(IsWindow(child));
    }
}

TEST_F(MessageQueueTest, CreateWindowSendsCreateInsideTheCallWithTheClientKnown) {
    RegisterTestClass();
    HWND hwnd = CreateWindow("testwindow", "Prueba", WS_CAPTION | WS_VSCROLL | WS_MAXIMIZE,
                             CW_USEDEFAULT, CW_USEDEFAULT, 630, 400, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    ASSERT_EQ(LogOf(WM_CREATE).size(), 1u);
    EXPECT_EQ(LogOf(WM_CREATE)[0].hwnd, hwnd);
    RECT rect;
    GetClientRect(hwnd, &rect);
    // 80 x 25 less the caption row, the menu-bar row and the scroll-bar column.
    EXPECT_EQ(rect.right, 79);
    EXPECT_EQ(rect.bottom, 23);
    EXPECT_EQ(GetWindowWord(hwnd, GWW_HINSTANCE), 1);
    HWND child = CreateWindow("listbox", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, rect.right,
                              rect.bottom, hwnd, 7, 1, nullptr);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 7);
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), hwnd);
    EXPECT_EQ(GetParent(child), hwnd);
    EXPECT_EQ(CreateWindow("no such class", "", 0, 0, 0, 1, 1, 0, 0, 1, nullptr), 0);
}

// The style is the window's as it is now, and the text comes cut to the
// buffer with its terminating zero; a handle of no window gives nothing.
TEST_F(MessageQueueTest, WindowLongAndTextAreWhatTheWindowHasNow) {
    RegisterTestClass();
    DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    HWND hwnd = CreateWindow("testwindow", "Prueba", style, 0, 0, 40, 10, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), style);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), style | WS_VISIBLE);
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), style | WS_VISIBLE | WS_MINIMIZE);
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), 0); // no procedure address fits a LONG here
    EXPECT_EQ(GetWindowLong(0x7777, GWL_STYLE), 0);

    EXPECT_EQ(GetWindowTextLength(hwnd), 6);
    struct Case {
        int room;
        const char* text;
        int length;
    };
    for (const Case& c :
         {Case{7, "Prueba", 6}, Case{40, "Prueba", 6}, Case{4, "Pru", 3}, Case{1, "", 0}}) {
        char buffer[40];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetWindowText(hwnd, buffer, c.room), c.length) << c.room;
        EXPECT_STREQ(buffer, c.text) << c.room;
    }
    char untouched[4] = "abc";
    EXPECT_EQ(GetWindowText(hwnd, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
    char none[8] = "abc";
    EXPECT_EQ(GetWindowText(0x7777, none, sizeof none), 0);
    EXPECT_STREQ(none, "");
    EXPECT_EQ(GetWindowTextLength(0x7777), 0);
}

} // namespace
