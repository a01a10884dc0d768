// WIN16_TRACE=1: the program's mistakes reported on standard error, and
// nothing at all without the setting.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "screen/backend.h"
#include "user_test_support.h"

namespace {

class TraceTest : public UserTest {
  protected:
    // What the action writes on standard error with the trace on or off.
    std::string Traced(const std::function<void()>& action, bool on = true) {
        // The variable is set before the action and removed after it in either case, so one call
        // does not leave the trace on for the next.
        if (on)
            setenv("WIN16_TRACE", "1", 1);
        ::testing::internal::CaptureStderr();
        // gtest allows one capture of standard error at a time, so an action must not call Traced
        // itself.
        action();
        std::string text = ::testing::internal::GetCapturedStderr();
        unsetenv("WIN16_TRACE");
        return text;
    }
};

// A list-box message of Windows (LB_SETTOPINDEX) that the stand-in's list box
// does not have.
constexpr WORD kListMessageNotHere = WM_USER + 24;

TEST_F(TraceTest, BadHandlesUnbalancedLocksAndUnknownMessagesAreReported) {
    RegisterTestClass();
    HWND hwnd = MainWindow();
    HWND list =
        CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 5, hwnd, 1, 1, nullptr);
    ASSERT_NE(list, 0);
    char unknown[128];
    // The handle is known only at run time, so the line is put together here; the message is
    // 0x0400 + 24, printed as 0x0418.
    std::snprintf(unknown, sizeof unknown,
                  "win16 trace: DefWindowProc: message 0x%04X to window 0x%04X (class listbox) is "
                  "not known\n",
                  kListMessageNotHere, list);
    // The line need only be a part of the output: the two about unlocking and freeing a block
    // leave out its handle, which is not known beforehand.
    struct Case {
        const char* what;
        std::function<void()> action;
        std::string line;
    } cases[] = {
        {"a message to no window", [] { SendMessage(0x7777, WM_CLOSE, 0, 0); },
         "win16 trace: SendMessage: 0x7777 is no window\n"},
        {"a posted message to no window", [] { PostMessage(0x7777, WM_CLOSE, 0, 0); },
         "win16 trace: PostMessage: 0x7777 is no window\n"},
        {"focus to no window", [] { SetFocus(0x7777); },
         "win16 trace: SetFocus: 0x7777 is no window\n"},
        {"a list box message the list box lacks",
         [list] { SendMessage(list, kListMessageNotHere, 0, 0); }, unknown},
        {"a lock of no block", [] { GlobalLock(0x7777); },
         "win16 trace: GlobalLock: 0x7777 is no memory handle\n"},
        {"an unlock without a lock",
         [] {
             HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 10);
             GlobalUnlock(block);
             GlobalFree(block);
         },
         "win16 trace: GlobalUnlock: block 0x"},
        {"a free of a locked block",
         [] {
             // The first free comes while one lock is held, the (1) in the expected line; then the
             // lock is given up and the free repeated.
             HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 10);
             GlobalLock(block);
             GlobalFree(block);
             GlobalUnlock(block);
             GlobalFree(block);
         },
         "is still locked (1)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The action runs twice, with the trace and without, so it has to be repeatable: the cases
        // that need a block allocate a new one each time.
        std::string traced = Traced(c.action);
        EXPECT_NE(traced.find(c.line), std::string::npos) << traced;
        EXPECT_EQ(Traced(c.action, false), "");
    }
}

TEST_F(TraceTest, OrdinaryUseReportsNothing) {
    RegisterTestClass();
    std::string traced = Traced([this] {
        HWND hwnd = MainWindow();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 10);
        GlobalLock(block);
        GlobalUnlock(block);
        GlobalFree(block);
        Script("Down\nAlt+F4\n");
        // The loop ends with InputEnded once the script is used up. The exception is caught inside
        // the action, so Traced still collects the text and clears the setting.
        EXPECT_THROW(RunLoop(), win16::InputEnded);
        EXPECT_FALSE(IsWindow(hwnd));
    });
    EXPECT_EQ(traced, "");
}

} // namespace
