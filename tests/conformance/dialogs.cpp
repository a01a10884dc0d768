// The dialog manager: modal dialogs from templates, with and without a
// default push button; Tab and Shift+Tab, Space, Enter, mnemonics with and
// without Alt, Esc and Alt+F4; Enter after the procedure moved the focus
// itself; the owner's focus around the dialog; EndDialog's value and
// DialogBox's -1 for a template that is not there.  Primero moves the focus
// to Tercero; Tercero and Cancel end the dialog.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"

static HINSTANCE hInst;
static HWND hWndMain;

BOOL FAR PASCAL PruebaProc(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    LogMessage(hDlg, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_INITDIALOG:
        LogName(GetDlgItem(hDlg, 201), "primero");
        LogName(GetDlgItem(hDlg, 202), "segundo");
        LogName(GetDlgItem(hDlg, 203), "tercero");
        LogWindow("GetFocus", GetFocus());
        LogCall("WM_GETDLGCODE primero",
                SendMessage(GetDlgItem(hDlg, 201), WM_GETDLGCODE, 0, 0) & 0xFFFF);
        LogCall("WM_GETDLGCODE segundo",
                SendMessage(GetDlgItem(hDlg, 202), WM_GETDLGCODE, 0, 0) & 0xFFFF);
        LogCall("WM_GETDLGCODE texto",
                SendMessage(GetDlgItem(hDlg, 100), WM_GETDLGCODE, 0, 0) & 0xFFFF);
        return TRUE;
    case WM_COMMAND:
        LogWindow("GetFocus", GetFocus());
        if (LOWORD(wParam) == 201)
            LogWindow("SetFocus tercero", SetFocus(GetDlgItem(hDlg, 203)));
        if (LOWORD(wParam) == 203 || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hDlg, 40 + LOWORD(wParam));
            LogWindow("GetFocus after EndDialog", GetFocus());
        }
        return TRUE;
    }
    return FALSE;
}

static void RunDialog(LPCSTR lpszTemplate) {
    FARPROC lpProc = MakeProcInstance(PruebaProc, hInst);

    LogNameNext("dialog");
    LogCall(lpszTemplate, DialogBox(hInst, lpszTemplate, hWndMain, lpProc));
    FreeProcInstance(lpProc);
    LogWindow("GetFocus", GetFocus());
}

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_CHAR:
        if (wParam == '1')
            RunDialog("CONDEFECTO");
        else if (wParam == '2')
            RunDialog("SINDEFECTO");
        else if (wParam == '3')
            RunDialog("NOHAY");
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
    hInst = hInstance;
    LogOpen();
    RegisterConformClass(hInstance, MainProc, NULL, "ConfMain");

    LogNameNext("main");
    hWndMain = CreateWindow("ConfMain", "conform dialogs", WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL,
                            hInstance, NULL);
    ShowWindow(hWndMain, nCmdShow);
    UpdateWindow(hWndMain);

    return RunMessageLoopAndClose();
}
