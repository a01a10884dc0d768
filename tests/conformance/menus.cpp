// The menu bar and the system menu from the keyboard: Alt and an item's
// letter, F10 with the arrows and Enter, F10 and Esc to leave, Alt+Space and
// Esc for the system menu, and a letter that no item has.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    HWND hWnd;

    (void)hPrevInstance;
    (void)lpszCmdLine;
    LogOpen();
    RegisterConformClass(hInstance, MainProc, "ConfMenu", "ConfMain");

    LogNameNext("main");
    hWnd = CreateWindow("ConfMain", "conform menus",
                        WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, hInstance, NULL);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    return RunMessageLoopAndClose();
}
