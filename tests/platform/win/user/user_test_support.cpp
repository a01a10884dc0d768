/*
 * Registers a small hand-written menu and dialog table once, while the program's globals are
 * initialized, and gives each test a reset window manager with an empty message log.
 * LoggingWndProc appends to that one shared log, and LogOf and WParamsOf filter it into copies.
 * MainWindow needs the class that RegisterTestClass registers, and RunLoop then pumps messages
 * until WM_QUIT arrives. Script installs a headless backend that works on the fixture's own
 * streams, so TearDown has to take it away before those streams die.
 */
#include "user_test_support.h"

#include "headless/headless_backend.h"
#include "screen/backend.h"
#include "user/paint.h"
#include "user/reset_user.h"
#include "user/resource_table.h"
#include "user/screen_grid.h"

namespace {

const win16::MenuItemResource kMenuItems[] = {
    {kOpenId, "&Abrir"}, {kEraseId, "&Borrar"}, {kCloseId, "&Cerrar"}};
// The 3 here, like the counts in kDialogs and kTable, is written by hand and must follow the
// length of its array.
const win16::MenuResource kMenus[] = {{"TESTMENU", kMenuItems, 3}};

constexpr std::uint32_t kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const win16::ControlResource kOrdenControls[] = {
    {"STATIC", "Elija uno", 100, 8, 8, 144, 8, WS_CHILD | WS_VISIBLE | SS_CENTER},
    {"BUTTON", "&Uno", kUnoId, 8, 40, 40, 16, kButton},
    {"BUTTON", "&Tres", kTresId, 112, 40, 40, 16, kButton},
    {"BUTTON", "&Dos", kDosId, 60, 40, 40, 16, kButton},
};
const win16::ControlResource kDefectoControls[] = {
    {"BUTTON", "&Si", 21, 8, 8, 40, 16, kButton},
    {"BUTTON", "&No", 22, 60, 8, 40, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const win16::DialogResource kDialogs[] = {
    {"ORDEN", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 160, 64,
     "Orden", kOrdenControls, 4},
    {"DEFECTO", WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME, 0, 0, 120, 32, "Defecto",
     kDefectoControls, 2},
};

const win16::ResourceTable kTable = {kMenus, 1, kDialogs, 2, nullptr, 0, nullptr, 0};
const bool kRegistered = win16::RegisterResourceTable(&kTable);

} // namespace

std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

std::vector<Logged> LogOf(UINT message) {
    std::vector<Logged> found;
    for (const Logged& entry : Log())
        if (entry.message == message)
            found.push_back(entry);
    return found;
}

std::vector<int> WParamsOf(UINT message) {
    std::vector<int> values;
    for (const Logged& entry : LogOf(message))
        values.push_back(entry.wParam);
    return values;
}

LONG FAR PASCAL LoggingWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the default handling, so messages that DefWindowProc sends from inside this
    // call stand after the one that caused them.
    Log().push_back({hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, static_cast<WORD>(message), wParam, lParam);
}

void UserTest::SetUp() {
    ASSERT_TRUE(kRegistered);
    Restart();
}

void UserTest::Restart() {
    win16::ResetUser();
    Log().clear();
}

void UserTest::TearDown() {
    win16::SetBackend(nullptr);
    win16::ResetUser();
}

void UserTest::Script(const std::string& lines, int width, int height) {
    input_.str(lines);
    // str() replaces the text but leaves the stream's state flags; without clear() a second script
    // would start at the end-of-file state of the first.
    input_.clear();
    win16::SetBackend(win16::MakeHeadlessBackend(input_, output_, errors_, width, height));
}

void UserTest::RegisterTestClass(const char* menu) {
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingWndProc;
    wc.hInstance = 1;
    wc.lpszMenuName = menu;
    wc.lpszClassName = "TestWindow";
    ASSERT_TRUE(RegisterClass(&wc));
}

HWND UserTest::MainWindow(DWORD style) {
    // Instance 1 is the one RegisterTestClass puts into the class.
    HWND hwnd = CreateWindow("TestWindow", "Prueba", style, CW_USEDEFAULT, CW_USEDEFAULT, 630, 400,
                             0, 0, 1, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

int UserTest::RunLoop() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

std::string UserTest::Screen() {
    // What the user would see at the next wait: the pending paints delivered.
    win16::DeliverPaints();
    return win16::ScreenShown().Dump();
}
