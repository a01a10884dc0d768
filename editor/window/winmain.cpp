// Start routine: registers the class, creates the main window (which loads
// DIRMES.SYS while it is being created) and runs the message loop.
#include <windows.h>

#include "datos.h"
#include "window/procs.h"

static const char szClase[] = "Editor DIRMES.SYS v1.0 (920812)";

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    WNDCLASS wc;
    HWND hWnd;
    MSG msg;

    (void)lpszCmdLine;

    if (!hPrevInstance) {
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = WNDPROC;
        wc.cbClsExtra = 0;
        wc.cbWndExtra = 0;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszMenuName = "Menu";
        wc.lpszClassName = szClase;
        RegisterClass(&wc);
    }

    Datos.hInst = hInstance;

    hWnd = CreateWindow(szClase, szClase,
                        WS_MAXIMIZE | WS_CAPTION | WS_VSCROLL | WS_SYSMENU | WS_MINIMIZEBOX,
                        CW_USEDEFAULT, CW_USEDEFAULT, 630, 400, NULL, NULL, hInstance, NULL);
    Datos.hWndMain = hWnd;
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    // The window outlives the loop; if it is destroyed from here on, that is
    // the program ending, not the user leaving, and opens no exit dialog.
    Datos.terminado = TRUE;
    return msg.wParam;
}
