// Shared pieces of the USER tests: a fixture that starts every test on a
// fresh window manager driven by a headless script, a window procedure that
// writes down what it receives, and a small hand-written resource table.
#ifndef WIN16_USER_TEST_SUPPORT_H
#define WIN16_USER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

// Menu of the test resources ("TestMenu"): &Abrir 100, &Borrar 101, &Cerrar 102.
constexpr WORD kOpenId = 100;
constexpr WORD kEraseId = 101;
constexpr WORD kCloseId = 102;

// Dialog "Orden": buttons "&Uno" (11), "&Tres" (13), "&Dos" (12) in template
// order, standing left to right as Uno, Dos, Tres; a static text before them.
constexpr WORD kUnoId = 11;
constexpr WORD kDosId = 12;
constexpr WORD kTresId = 13;

// Dialog "Defecto": "&Si" (21) and the default push button "&No" (22).

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    std::int32_t lParam;
};

// Everything the logging procedures received, in order.
std::vector<Logged>& Log();
// The entries of one message, in order.
std::vector<Logged> LogOf(UINT message);
// The wParam of each entry of one message, in order.
std::vector<int> WParamsOf(UINT message);

// Window procedure that logs every message and passes it to DefWindowProc.
LONG FAR PASCAL LoggingWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class UserTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh window manager and an empty log, for the next case of a table.
    void Restart();
    // Starts the headless display on a script (one event a line).
    void Script(const std::string& lines, int width = 80, int height = 25);
    // Registers the logging class "TestWindow" with the test menu.
    void RegisterTestClass(const char* menu = "testmenu");
    // A maximized main window of the test class, shown.
    HWND MainWindow(DWORD style = WS_CAPTION | WS_SYSMENU | WS_VSCROLL | WS_MAXIMIZE);
    // Fetches and dispatches messages until WM_QUIT; its exit code.
    int RunLoop();
    // The screen as the next wait for input would show it.
    std::string Screen();

    std::istringstream input_;
    std::ostringstream output_;
    std::ostringstream errors_;
};

#endif
