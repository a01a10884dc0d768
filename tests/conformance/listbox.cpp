// The list box without sorting: every list-box message with good and bad
// indexes, the selection after inserts and deletes, the redraw switch, the
// keys of a focused list and its notifications to the parent.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"
#include "list_calls.h"

// Set while the main window handles WM_CREATE, before EveryMessage and Fill use it, so it already
// holds the control when WinMain gives it the focus.
static HWND hList;

static void Fill(void) {
    static const char* aszRows[] = {"alfa", "bravo", "charlie", "delta",   "eco",  "fox",
                                    "golf", "hotel", "india",   "julieta", "kilo", "lima"};
    int i;

    // Drawing is off while the twelve rows go in and is turned on again after the last one.
    ListCall(hList, "WM_SETREDRAW", WM_SETREDRAW, FALSE, 0);
    for (i = 0; i < 12; i++)
        ListAdd(hList, aszRows[i]);
    ListCall(hList, "WM_SETREDRAW", WM_SETREDRAW, TRUE, 0);
}

static void EveryMessage(void) {
    char szText[64];

    ListCall(hList, "LB_GETCOUNT", LB_GETCOUNT, 0, 0);
    ListCall(hList, "LB_GETCURSEL", LB_GETCURSEL, 0, 0);
    ListCall(hList, "LB_GETTEXTLEN", LB_GETTEXTLEN, 0, 0);
    ListAdd(hList, "uno");
    ListAdd(hList, "dos");
    ListAdd(hList, "tres");
    // Index 1 puts the text before "dos", giving uno, cuatro, dos, tres.
    ListInsert(hList, 1, "cuatro");
    // Index -1 appends, and on a sorted list too it would not sort: "cinco" becomes row 4.
    ListInsert(hList, -1, "cinco");
    // Only five rows exist, so index 9 is out of range: the result is LB_ERR and the list stays as
    // it was.
    ListInsert(hList, 9, "seis");
    ListCall(hList, "LB_GETCOUNT", LB_GETCOUNT, 0, 0);
    LogRows(hList);
    ListCall(hList, "LB_GETTEXTLEN", LB_GETTEXTLEN, 1, 0);
    ListCall(hList, "LB_GETTEXTLEN", LB_GETTEXTLEN, 9, 0);
    ListCall(hList, "LB_GETTEXT", LB_GETTEXT, 9, (LPARAM)(LPSTR)szText);
    ListCall(hList, "LB_SETCURSEL", LB_SETCURSEL, 3, 0);
    ListCall(hList, "LB_GETCURSEL", LB_GETCURSEL, 0, 0);
    ListCall(hList, "LB_GETSEL", LB_GETSEL, 3, 0);
    ListCall(hList, "LB_GETSEL", LB_GETSEL, 0, 0);
    ListCall(hList, "LB_GETSEL", LB_GETSEL, 9, 0);
    ListCall(hList, "LB_SETCURSEL", LB_SETCURSEL, 1, 0);
    // Row 1, "cuatro", is selected when this row goes in above it; the next LB_GETCURSEL logs
    // which index the selection has then.
    ListInsert(hList, 0, "cero");
    ListCall(hList, "LB_GETCURSEL", LB_GETCURSEL, 0, 0);
    ListCall(hList, "LB_DELETESTRING", LB_DELETESTRING, 0, 0);
    ListCall(hList, "LB_GETCURSEL", LB_GETCURSEL, 0, 0);
    // With "cero" gone again, row 3 is "tres", which lies below the selected row, so this tests a
    // delete after the selection where the one before tested a delete above it.
    ListCall(hList, "LB_DELETESTRING", LB_DELETESTRING, 3, 0);
    ListCall(hList, "LB_GETCURSEL", LB_GETCURSEL, 0, 0);
    ListCall(hList, "LB_DELETESTRING", LB_DELETESTRING, 9, 0);
    ListCall(hList, "LB_SETCURSEL", LB_SETCURSEL, 9, 0);
    ListCall(hList, "LB_SETCURSEL", LB_SETCURSEL, 1, 0);
    // Index -1 clears the selection, and LB_SETCURSEL returns LB_ERR for it even though nothing
    // failed.
    ListCall(hList, "LB_SETCURSEL", LB_SETCURSEL, -1, 0);
    ListCall(hList, "LB_GETCURSEL", LB_GETCURSEL, 0, 0);
    ListCall(hList, "LB_GETTOPINDEX", LB_GETTOPINDEX, 0, 0);
    LogRows(hList);
    // Empties the list so that the rows Fill adds afterwards start at index 0.
    ListCall(hList, "LB_RESETCONTENT", LB_RESETCONTENT, 0, 0);
    ListCall(hList, "LB_GETCOUNT", LB_GETCOUNT, 0, 0);
}

static void Selected(void) {
    char szText[64];
    int nSel = (int)SendMessage(hList, LB_GETCURSEL, 0, 0);

    // With no row selected the text is never fetched, and the note logged below is then an empty
    // string.
    szText[0] = '\0';
    if (nSel != LB_ERR)
        SendMessage(hList, LB_GETTEXT, (WPARAM)nSel, (LPARAM)(LPSTR)szText);
    LogCall("LB_GETCURSEL", nSel);
    LogNote(szText);
}

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    RECT rect;

    LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_CREATE:
        GetClientRect(hWnd, &rect);
        LogNameNext("list");
        hList = CreateWindow("listbox", NULL, WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, rect.right,
                             rect.bottom, hWnd, (HMENU)1,
                             (HINSTANCE)GetWindowWord(hWnd, GWW_HINSTANCE), NULL);
        LogName(hList, "list");
        // Keeps the low 16 bits of the result, the width of a Win16 word.
        LogCall("WM_GETDLGCODE", SendMessage(hList, WM_GETDLGCODE, 0, 0) & 0xFFFF);
        EveryMessage();
        Fill();
        return 0;
    case WM_COMMAND:
        // 1 is the child identifier passed to CreateWindow in WM_CREATE. The notification code is
        // not looked at, so whichever notification the list sends leads to Selected.
        if (LOWORD(wParam) == 1)
            Selected();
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
    hWnd = CreateWindow("ConfMain", "conform listbox", WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL,
                        hInstance, NULL);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);
    // SetFocus returns the window that had the focus before, so that window is what gets logged,
    // not the list.
    LogWindow("SetFocus list", SetFocus(hList));

    return RunMessageLoopAndClose();
}
