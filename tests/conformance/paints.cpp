// Painting and hit testing around the program's own calls: InvalidateRect
// with and without an erase, ValidateRect, UpdateWindow of a window and of
// its parent, a paint left to the queue behind a posted message, minimize,
// maximize from the icon, restore, minimize and restore from the icon, a menu
// item, and clicks.  The steps keep to changes of place whose painting
// depends on no size: how large a window is on the platform and in cells of
// the screen differs.  The paint, erase and hit-test messages are logged only
// while the program watches (inside its own calls, and for a click from the
// key before it to the release): the display adds paints of its own at any
// time, and where the pointer rests is no input of the key script.  Each
// digit or letter typed is the next step.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"

static HWND hWndMain, hPane;
static BOOL bWatch;      // paint, erase and hit-test messages are logged
static BOOL bWatchQueue; // until the queue's next WM_PAINT of the main window

static BOOL Watched(UINT wMsg) {
    switch (wMsg) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_NCHITTEST:
        return bWatch;
    }
    return TRUE;
}

static void Paint(HWND hWnd) {
    PAINTSTRUCT ps;

    BeginPaint(hWnd, &ps);
    if (bWatch)
        LogCall("BeginPaint fErase", ps.fErase != 0);
    EndPaint(hWnd, &ps);
}

LRESULT FAR PASCAL PaneProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    if (Watched(wMsg))
        LogMessage(hWnd, wMsg, wParam, lParam);
    if (wMsg == WM_PAINT) {
        Paint(hWnd);
        return 0;
    }
    if (wMsg == WM_LBUTTONUP)
        bWatch = FALSE;
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

// The window brought up to date while the program watches.
static void Update(HWND hWnd, LPCSTR lpszNote) {
    LogNote(lpszNote);
    bWatch = TRUE;
    UpdateWindow(hWnd);
    bWatch = FALSE;
}

static void Show(HWND hWnd, int nCmdShow, LPCSTR lpszCall) {
    bWatch = TRUE;
    LogCall(lpszCall, ShowWindow(hWnd, nCmdShow) != 0);
    bWatch = FALSE;
    Update(hWnd, "UpdateWindow main");
}

static void Step(HWND hWnd, int nStep) {
    switch (nStep) {
    case '1':
        LogNote("InvalidateRect main erase");
        InvalidateRect(hWnd, NULL, TRUE);
        Update(hWnd, "UpdateWindow main");
        break;
    case '2':
        LogNote("InvalidateRect main no erase");
        InvalidateRect(hWnd, NULL, FALSE);
        Update(hWnd, "UpdateWindow main");
        break;
    case '3':
        LogNote("InvalidateRect main erase, ValidateRect main");
        InvalidateRect(hWnd, NULL, TRUE);
        ValidateRect(hWnd, NULL);
        Update(hWnd, "UpdateWindow main");
        break;
    case '4':
        LogNote("InvalidateRect pane erase");
        InvalidateRect(hPane, NULL, TRUE);
        Update(hPane, "UpdateWindow pane");
        break;
    case '5':
        LogNote("InvalidateRect pane no erase");
        InvalidateRect(hPane, NULL, FALSE);
        Update(hWnd, "UpdateWindow main");
        Update(hPane, "UpdateWindow pane");
        break;
    case '6':
        LogNote("InvalidateRect main no erase, PostMessage WM_USER");
        InvalidateRect(hWnd, NULL, FALSE);
        PostMessage(hWnd, WM_USER, 0, 0);
        bWatchQueue = TRUE;
        break;
    case '7':
        Show(hWnd, SW_MINIMIZE, "ShowWindow SW_MINIMIZE");
        break;
    case '8':
        Show(hWnd, SW_SHOWMAXIMIZED, "ShowWindow SW_SHOWMAXIMIZED");
        break;
    case '9':
        Show(hWnd, SW_RESTORE, "ShowWindow SW_RESTORE");
        break;
    case '0':
        Show(hWnd, SW_MINIMIZE, "ShowWindow SW_MINIMIZE");
        break;
    case 'r':
        Show(hWnd, SW_RESTORE, "ShowWindow SW_RESTORE");
        break;
    case 'w':
        LogNote("watching");
        bWatch = TRUE;
        break;
    }
}

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    RECT rect;

    if (Watched(wMsg))
        LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_CREATE:
        GetClientRect(hWnd, &rect);
        LogNameNext("pane");
        hPane = CreateWindow("ConfPane", "pane", WS_CHILD | WS_VISIBLE, 0, 0, rect.right / 2,
                             rect.bottom / 2, hWnd, (HMENU)1,
                             (HINSTANCE)GetWindowWord(hWnd, GWW_HINSTANCE), NULL);
        return 0;
    case WM_PAINT:
        Paint(hWnd);
        if (bWatchQueue) {
            bWatchQueue = FALSE;
            bWatch = FALSE;
        }
        return 0;
    case WM_USER:
        bWatch = TRUE; // the queue's paint comes after the posted message
        return 0;
    case WM_LBUTTONUP:
        bWatch = FALSE;
        return 0;
    case WM_COMMAND:
        Update(hWnd, "UpdateWindow main");
        return 0;
    case WM_CHAR:
        Step(hWnd, (int)wParam);
        return 0;
    case WM_SYSCHAR:
        // A minimized window gets its keys as system keys.
        if (IsIconic(hWnd) && (wParam == '8' || wParam == 'r')) {
            Step(hWnd, (int)wParam);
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
    RegisterConformClass(hInstance, MainProc, "PAINTSMENU", "ConfPaints");
    RegisterConformClass(hInstance, PaneProc, NULL, "ConfPane");

    LogNameNext("main");
    hWndMain =
        CreateWindow("ConfPaints", "conform paints", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, hInstance, NULL);
    bWatch = TRUE;
    LogCall("ShowWindow", ShowWindow(hWndMain, nCmdShow) != 0);
    bWatch = FALSE;
    Update(hWndMain, "UpdateWindow main");

    return RunMessageLoopAndClose();
}
