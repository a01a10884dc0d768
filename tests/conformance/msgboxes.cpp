// Message boxes: each MB_ type of buttons, with the default button moved,
// closed by Enter, Esc, Tab and a button's letter; the value MessageBox
// returns, and the owner's focus before and after.  Each digit or letter
// typed in the main window opens a box; the boxes whose caption says
// "escape" are those where Esc is typed first.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"

static HWND hWndMain;

static void Box(LPCSTR lpszType, WORD wType) {
    char szCaption[64];

    wsprintf(szCaption, "conform %s", lpszType);
    LogCall(szCaption, MessageBox(hWndMain, "Texto de prueba", szCaption, wType));
    LogWindow("GetFocus", GetFocus());
}

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_CHAR:
        switch (wParam) {
        case '1':
            Box("MB_OK", MB_OK);
            break;
        case '0':
            Box("MB_OK escape", MB_OK);
            break;
        case 'y':
            Box("MB_YESNO escape", MB_YESNO);
            break;
        case 'a':
            Box("MB_ABORTRETRYIGNORE escape", MB_ABORTRETRYIGNORE);
            break;
        case '2':
            Box("MB_OKCANCEL", MB_OKCANCEL | MB_ICONQUESTION);
            break;
        case '3':
            Box("MB_YESNO", MB_YESNO | MB_ICONQUESTION);
            break;
        case '4':
            Box("MB_YESNOCANCEL", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
            break;
        case '5':
            Box("MB_RETRYCANCEL", MB_RETRYCANCEL | MB_ICONHAND);
            break;
        case '6':
            Box("MB_ABORTRETRYIGNORE", MB_ABORTRETRYIGNORE | MB_ICONHAND);
            break;
        case '7':
            Box("MB_YESNOCANCEL MB_DEFBUTTON2", MB_YESNOCANCEL | MB_DEFBUTTON2);
            break;
        case '8':
            Box("MB_OKCANCEL MB_DEFBUTTON2", MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONINFORMATION);
            break;
        case '9':
            Box("MB_ABORTRETRYIGNORE MB_DEFBUTTON3", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3);
            break;
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    (void)hPrevInstance;
    (void)lpszCmdLine;
    LogOpen();
    RegisterConformClass(hInstance, MainProc, NULL, "ConfMain");

    LogNameNext("main");
    hWndMain = CreateWindow("ConfMain", "conform msgboxes", WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL,
                            hInstance, NULL);
    ShowWindow(hWndMain, nCmdShow);
    UpdateWindow(hWndMain);

    return RunMessageLoopAndClose();
}
