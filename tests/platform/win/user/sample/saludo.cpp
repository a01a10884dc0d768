// A small program written the Windows 3.0 way: a class, a main window with a
// list box over its client area, a menu and a dialog from its resources.
#include <windows.h>

static HWND hList;

BOOL FAR PASCAL ACERCAPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    // Any command, whichever control it comes from, ends the dialog; the control's id becomes the
    // result of DialogBox, which SALUDOPROC does not use.
    if (msg == WM_COMMAND)
        EndDialog(hDlg, wParam);
    return FALSE;
}

LONG FAR PASCAL SALUDOPROC(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HINSTANCE hInst = GetWindowWord(hWnd, GWW_HINSTANCE);
    RECT rc;
    switch (msg) {
    case WM_CREATE:
        GetClientRect(hWnd, &rc);
        hList = CreateWindow("listbox", NULL, WS_CHILD | WS_VISIBLE, 0, 0, rc.right, rc.bottom,
                             hWnd, 1, hInst, NULL);
        SendMessage(hList, LB_ADDSTRING, 0, (LONG)(LPSTR) "Hola");
        SendMessage(hList, LB_ADDSTRING, 0, (LONG)(LPSTR) "Adios");
        return 0;
    case WM_COMMAND:
        if (wParam == 10)
            DialogBox(hInst, "Acerca", hWnd, MakeProcInstance(ACERCAPROC, hInst));
        // The chosen row leaves through the exit status: with "Adios", row 1, it is 4 + 1 = 5.
        // With nothing selected LB_GETCURSEL gives LB_ERR, -1, and the status is 3.
        if (wParam == 11)
            PostQuitMessage(4 + (int)SendMessage(hList, LB_GETCURSEL, 0, 0));
        return 0;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    // The first "Saludo" names the menu, which the window gets from its class because CreateWindow
    // below passes none; the second is the class name.
    WNDCLASS wc = {0, SALUDOPROC, 0, 0, hInstance, 0, 0, 0, "Saludo", "Saludo"};
    MSG msg;
    RegisterClass(&wc);
    HWND hWnd = CreateWindow("Saludo", "Saludo", WS_CAPTION | WS_SYSMENU | WS_MAXIMIZE,
                             CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, NULL, NULL, hInstance, NULL);
    ShowWindow(hWnd, nCmdShow);
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // WM_QUIT ended the loop; its wParam is the status given to PostQuitMessage.
    return msg.wParam;
}
