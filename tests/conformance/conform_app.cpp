// The class registration and the message loop the conformance programs share.
#include "conform_app.h"

#include "conform_log.h"

// Gives a program its window class and then its message loop: register first, create the windows,
// then run one of the loops, both of which go through RunMessageLoop and record the quit value.
BOOL RegisterConformClass(HINSTANCE hInstance, CONFORMPROC lpfnWndProc, LPCSTR lpszMenuName,
                          LPCSTR lpszClassName) {
    WNDCLASS wc;

    wc.style = 0;
    wc.lpfnWndProc = lpfnWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = lpszMenuName;
    wc.lpszClassName = lpszClassName;
    return RegisterClass(&wc);
}

int RunMessageLoop(void) {
    MSG msg;

    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage returns zero for WM_QUIT and leaves it in msg, so wParam here is
    // PostQuitMessage's argument.
    LogCall("GetMessage WM_QUIT wParam", (long)msg.wParam);
    return (int)msg.wParam;
}

int RunMessageLoopAndClose(void) {
    int nExitCode = RunMessageLoop();

    LogClose();
    return nExitCode;
}
