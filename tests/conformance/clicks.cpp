// The mouse and where it hits: a row of a list box in the left half of the
// client area, the client area beside it, the scroll bar's arrow (clicked
// and double-clicked) and its track, and an item of the menu bar.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"

static HWND hList;

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    RECT rect;
    static const char* aszRows[] = {"alfa", "bravo", "charlie", "delta"};
    int i;

    LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_CREATE:
        GetClientRect(hWnd, &rect);
        LogNameNext("list");
        hList = CreateWindow("listbox", NULL, WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0,
                             rect.right / 2, rect.bottom, hWnd, (HMENU)1,
                             (HINSTANCE)GetWindowWord(hWnd, GWW_HINSTANCE), NULL);
        LogName(hList, "list");
        for (i = 0; i < 4; i++)
            SendMessage(hList, LB_ADDSTRING, 0, (LPARAM)(LPSTR)aszRows[i]);
        SetScrollRange(hWnd, SB_VERT, 0, 10, FALSE);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == 1)
            LogCall("LB_GETCURSEL", SendMessage(hList, LB_GETCURSEL, 0, 0));
        return 0;
    case WM_VSCROLL:
        LogCall("GetScrollPos", GetScrollPos(hWnd, SB_VERT));
        return 0;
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
    RegisterConformClass(hInstance, MainProc, "ClicksMenu", "ConfClicks");

    LogNameNext("main");
    hWnd = CreateWindow("ConfClicks", "conform clicks",
                        WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_VSCROLL, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, hInstance, NULL);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    return RunMessageLoopAndClose();
}
