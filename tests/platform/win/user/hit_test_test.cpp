// Mouse presses go where WM_NCHITTEST says: DefWindowProc answers from the
// frame's layout, and a procedure that answers otherwise moves the press.
#include "screen/backend.h"
#include "user_test_support.h"

namespace {

// Each press in these tests is settled by the answer to WM_NCHITTEST, and the log shows who was
// asked and what the press became. One test sends the message directly and compares the layout's
// answers; the other two play scripted clicks through RunLoop at windows of AnsweringProc. That
// procedure answers with g_answer, which the tests share, so it has to be HTCLIENT again when a
// test that changes it is done.
LONG g_answer = HTCLIENT;

// Logs everything; answers WM_NCHITTEST with g_answer.
LONG FAR PASCAL AnsweringProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The logging procedure runs for WM_NCHITTEST too, so that the question is in the log; only
    // its result is replaced.
    LONG result = LoggingWndProc(hwnd, message, wParam, lParam);
    return message == WM_NCHITTEST ? g_answer : result;
}

class HitTestTest : public UserTest {};

TEST_F(HitTestTest, DefWindowProcAnswersFromTheFrameLayout) {
    struct Case {
        int col, row;
        LONG part;
    } cases[] = {
        {1, 0, HTSYSMENU},  {40, 0, HTCAPTION},  {3, 1, HTMENU},
        {10, 10, HTCLIENT}, {79, 10, HTVSCROLL},
    };
    RegisterTestClass();
    HWND hwnd = MainWindow();
    // A range that is not empty keeps the bar in column 79; with 0 to 0 that column would go to
    // the client area.
    SetScrollRange(hwnd, SB_VERT, 0, 100, FALSE);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELONG(c.col, c.row)), c.part);
    }
}

TEST_F(HitTestTest, APressGoesWhereTheWindowsAnswerSaysItIs) {
    struct Case {
        LONG answer;
        UINT message;     // what the press at a client cell becomes, 0 for nothing
        size_t hit_tests; // a press in the client area and its release are both asked
    } cases[] = {
        {HTCLIENT, WM_LBUTTONDOWN, 2},
        {HTCAPTION, WM_NCLBUTTONDOWN, 1},
        {HTNOWHERE, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Restart();
        // Set before the window exists, so that every hit test of this case gets the same answer.
        g_answer = c.answer;
        WNDCLASS wc{};
        wc.lpfnWndProc = AnsweringProc;
        wc.lpszClassName = "Answering";
        RegisterClass(&wc);
        HWND hwnd = CreateWindow("Answering", "w", WS_CAPTION | WS_MAXIMIZE, 0, 0, 80, 25, 0, 0, 0,
                                 nullptr);
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        Script("click 10 10\n");
        EXPECT_THROW(RunLoop(), win16::InputEnded);
        ASSERT_EQ(LogOf(WM_NCHITTEST).size(), c.hit_tests);
        // The point is in screen cells, as in the script; in client cells the caption would make
        // the row 9.
        for (const Logged& asked : LogOf(WM_NCHITTEST))
            EXPECT_EQ(asked.lParam, MAKELONG(10, 10));
        EXPECT_EQ(LogOf(WM_LBUTTONDOWN).size(), c.message == WM_LBUTTONDOWN ? 1u : 0u);
        auto nc = LogOf(WM_NCLBUTTONDOWN);
        ASSERT_EQ(nc.size(), c.message == WM_NCLBUTTONDOWN ? 1u : 0u);
        if (!nc.empty()) {
            EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(c.answer));
        }
    }
    // The last case leaves HTNOWHERE, which would swallow the presses of a later test.
    g_answer = HTCLIENT;
}

TEST_F(HitTestTest, APressOverAChildAsksTheChildAlone) {
    WNDCLASS wc{};
    wc.lpfnWndProc = AnsweringProc;
    wc.lpszClassName = "Answering";
    RegisterClass(&wc);
    HWND parent =
        CreateWindow("Answering", "w", WS_CAPTION | WS_MAXIMIZE, 0, 0, 80, 25, 0, 0, 0, nullptr);
    // Placed in client cells: below the caption it covers screen columns 5 to 24 and rows 6 to 10,
    // so the click at 10 10 hits its last row and the one at 60 20 misses it.
    HWND child =
        CreateWindow("Answering", "c", WS_CHILD | WS_VISIBLE, 5, 5, 20, 5, parent, 0, 0, nullptr);
    ShowWindow(parent, SW_SHOWMAXIMIZED);
    Script("click 10 10\nclick 60 20\n");
    EXPECT_THROW(RunLoop(), win16::InputEnded);
    auto asked = LogOf(WM_NCHITTEST);
    ASSERT_EQ(asked.size(), 4u); // each press and release
    EXPECT_EQ(asked[0].hwnd, child);
    EXPECT_EQ(asked[1].hwnd, child);
    EXPECT_EQ(asked[2].hwnd, parent);
    EXPECT_EQ(asked[3].hwnd, parent);
    ASSERT_EQ(LogOf(WM_LBUTTONDOWN).size(), 2u);
    EXPECT_EQ(LogOf(WM_LBUTTONDOWN)[0].hwnd, child);
}

} // namespace
