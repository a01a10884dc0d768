// Focus: SetFocus between children of the program's own class and a list box
// that notifies its parent, the focus over minimize and restore, a system key
// typed on a focused child, and Alt+F4 on the focused list box.  Each digit
// typed is the next step, whichever of the program's windows has the focus.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"

static HWND hWndMain, hChildA, hChildB, hList;

static HWND MakeChild(HWND hParent, LPCSTR lpszClass, LPCSTR lpszName, DWORD dwStyle, HMENU hId) {
    HWND hChild;

    LogNameNext(lpszName);
    hChild = CreateWindow(lpszClass, lpszName, WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 20, 6,
                          hParent, hId, (HINSTANCE)GetWindowWord(hParent, GWW_HINSTANCE), NULL);
    LogName(hChild, lpszName);
    LogWindow("CreateWindow", hChild);
    return hChild;
}

static void Step(int nStep) {
    switch (nStep) {
    case '1':
        LogWindow("SetFocus childA", SetFocus(hChildA));
        break;
    case '2':
        LogWindow("SetFocus childB", SetFocus(hChildB));
        break;
    case '3':
        LogWindow("SetFocus main", SetFocus(hWndMain));
        break;
    case '4':
        LogCall("ShowWindow SW_MINIMIZE", ShowWindow(hWndMain, SW_MINIMIZE) != 0);
        break;
    case '5':
        LogCall("ShowWindow SW_RESTORE", ShowWindow(hWndMain, SW_RESTORE) != 0);
        break;
    case '6':
        LogWindow("SetFocus childA", SetFocus(hChildA));
        break;
    case '7':
        LogWindow("SetFocus list", SetFocus(hList));
        break;
    default:
        return;
    }
    LogWindow("GetFocus", GetFocus());
}

LRESULT FAR PASCAL ChildProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    LogMessage(hWnd, wMsg, wParam, lParam);
    if (wMsg == WM_CHAR) {
        Step((int)wParam);
        return 0;
    }
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_CREATE:
        hWndMain = hWnd;
        hChildA = MakeChild(hWnd, "ConfChild", "childA", 0, (HMENU)1);
        hChildB = MakeChild(hWnd, "ConfChild", "childB", 0, (HMENU)2);
        hList = MakeChild(hWnd, "listbox", "list", LBS_NOTIFY, (HMENU)3);
        SendMessage(hList, LB_ADDSTRING, 0, (LPARAM)(LPSTR) "uno");
        return 0;
    case WM_CHAR:
        Step((int)wParam);
        return 0;
    case WM_SYSCHAR:
        // A minimized window gets its keys as system keys.
        if (IsIconic(hWnd) && wParam == '5') {
            Step('5');
            return 0;
        }
        break;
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
    RegisterConformClass(hInstance, ChildProc, NULL, "ConfChild");

    LogNameNext("main");
    CreateWindow("ConfMain", "conform focus",
                 WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, hInstance,
                 NULL);
    ShowWindow(hWndMain, nCmdShow);
    UpdateWindow(hWndMain);
    LogWindow("GetFocus", GetFocus());

    return RunMessageLoopAndClose();
}
