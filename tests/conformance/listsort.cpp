// The sorted list box: LB_ADDSTRING puts each text in its place, whatever
// its case, and returns that place; LB_INSERTSTRING puts it where it is told;
// the selection follows its row.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"
#include "list_calls.h"

static HWND hList;

static void Sorted(void) {
    ListAdd(hList, "mike");
    ListAdd(hList, "alfa");
    ListAdd(hList, "zulu");
    ListAdd(hList, "Bravo");
    ListAdd(hList, "charlie");
    ListAdd(hList, "Delta");
    ListAdd(hList, "eco");
    LogRows(hList);
    ListCall(hList, "LB_SETCURSEL", LB_SETCURSEL, 2, 0);
    ListAdd(hList, "bingo");
    ListCall(hList, "LB_GETCURSEL", LB_GETCURSEL, 0, 0);
    ListInsert(hList, 0, "yankee");
    ListInsert(hList, -1, "aaa");
    ListCall(hList, "LB_GETCURSEL", LB_GETCURSEL, 0, 0);
    LogRows(hList);
    ListAdd(hList, "kilo");
    ListCall(hList, "LB_DELETESTRING", LB_DELETESTRING, 0, 0);
    ListCall(hList, "LB_GETCOUNT", LB_GETCOUNT, 0, 0);
    LogRows(hList);
    // The keys start from a selection set after the last insert: where the
    // platform's keyboard starts from after rows are put in above the
    // selection is not the same everywhere.
    ListCall(hList, "LB_SETCURSEL", LB_SETCURSEL, 4, 0);
}

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    RECT rect;
    char szText[64];
    int nSel;

    LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_CREATE:
        GetClientRect(hWnd, &rect);
        LogNameNext("list");
        hList = CreateWindow("listbox", NULL, WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT, 0, 0,
                             rect.right, rect.bottom, hWnd, (HMENU)1,
                             (HINSTANCE)GetWindowWord(hWnd, GWW_HINSTANCE), NULL);
        LogName(hList, "list");
        Sorted();
        return 0;
    case WM_COMMAND:
        nSel = (int)SendMessage(hList, LB_GETCURSEL, 0, 0);
        szText[0] = '\0';
        if (nSel != LB_ERR)
            SendMessage(hList, LB_GETTEXT, (WPARAM)nSel, (LPARAM)(LPSTR)szText);
        LogNote(szText);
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
    RegisterConformClass(hInstance, MainProc, NULL, "ConfMain");

    LogNameNext("main");
    hWnd = CreateWindow("ConfMain", "conform listsort", WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL,
                        hInstance, NULL);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);
    LogWindow("SetFocus list", SetFocus(hList));

    return RunMessageLoopAndClose();
}
