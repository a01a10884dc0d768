// The menu bar and the system menu from the keyboard: Alt and an item's
// letter, F10 with the arrows and Enter, F10 and Esc to leave, Alt+Space and
// Esc for the system menu, and a letter that no item has.
#include <windows.h>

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
    WNDCLASS wc;
    MSG msg;
    HWND hWnd;

    (void)hPrevInstance;
    (void)lpszCmdLine;
    LogOpen();
    wc.style = 0;
    wc.lpfnWndProc = MainProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = "ConfMenu";
    wc.lpszClassName = "ConfMain";
    RegisterClass(&wc);

    LogNameNext("main");
    hWnd = CreateWindow("ConfMain", "conform menus",
                        WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, hInstance, NULL);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    LogCall("GetMessage WM_QUIT wParam", (long)msg.wParam);
    LogClose();
    return (int)msg.wParam;
}
