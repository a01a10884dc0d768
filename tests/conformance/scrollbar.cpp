// The window's own vertical scroll bar: range and position set, clamped and
// read back, the scroll codes of PgUp and PgDn with and without Ctrl, and an
// empty range that takes the bar away (and gives the client area its
// column back) and a range that brings it again.  Each digit is a step.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"

// Logs what the system hands back, not what was asked for, so clamping shows up in the log as the
// difference between a call and these three lines.
static void LogScroll(HWND hWnd) {
    int nMin, nMax;

    GetScrollRange(hWnd, SB_VERT, &nMin, &nMax);
    LogCall("GetScrollRange min", nMin);
    LogCall("GetScrollRange max", nMax);
    LogCall("GetScrollPos", GetScrollPos(hWnd, SB_VERT));
}

static void Ranges(HWND hWnd) {
    SetScrollRange(hWnd, SB_VERT, 0, 10, FALSE);
    LogScroll(hWnd);
    LogCall("SetScrollPos 5", SetScrollPos(hWnd, SB_VERT, 5, TRUE));
    // SetScrollPos returns the position before the call, so this line logs 5. The clamped result,
    // 10, shows in the LogScroll after it and as the return value for -3.
    LogCall("SetScrollPos 20", SetScrollPos(hWnd, SB_VERT, 20, TRUE));
    LogScroll(hWnd);
    LogCall("SetScrollPos -3", SetScrollPos(hWnd, SB_VERT, -3, TRUE));
    LogScroll(hWnd);
    LogCall("SetScrollPos 8", SetScrollPos(hWnd, SB_VERT, 8, FALSE));
    // Position 8 lies outside the new range 2..6, so the LogScroll that follows shows what the
    // narrower range does to it.
    SetScrollRange(hWnd, SB_VERT, 2, 6, TRUE);
    LogScroll(hWnd);
    // Leaves the state the key steps start from: with position 10 in 0..20, a page moves to 5 or
    // 15 without touching an end.
    SetScrollRange(hWnd, SB_VERT, 0, 20, TRUE);
    LogCall("SetScrollPos 10", SetScrollPos(hWnd, SB_VERT, 10, TRUE));
}

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    int nPos;

    LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_CREATE:
        Ranges(hWnd);
        return 0;
    case WM_VSCROLL:
        // The system only reports the scroll request; the position stays put until this handler
        // sets it.
        nPos = GetScrollPos(hWnd, SB_VERT);
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            nPos -= 1;
            break;
        case SB_LINEDOWN:
            nPos += 1;
            break;
        case SB_PAGEUP:
            // No clamping here: from 3 this asks for -2, and SetScrollPos brings it to 0.
            nPos -= 5;
            break;
        case SB_PAGEDOWN:
            nPos += 5;
            break;
        default:
            return 0;
        }
        LogCall("SetScrollPos", SetScrollPos(hWnd, SB_VERT, nPos, TRUE));
        LogCall("GetScrollPos", GetScrollPos(hWnd, SB_VERT));
        return 0;
    case WM_CHAR:
        if (wParam == '1') {
            LogNote("SetScrollRange 0..0");
            SetScrollRange(hWnd, SB_VERT, 0, 0, TRUE);
            LogScroll(hWnd);
        } else if (wParam == '2') {
            LogNote("SetScrollRange 0..20");
            SetScrollRange(hWnd, SB_VERT, 0, 20, TRUE);
            LogScroll(hWnd);
        }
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
    // Must come before CreateWindow, which sends WM_CREATE before it returns, and MainProc logs
    // from there.
    LogOpen();
    RegisterConformClass(hInstance, MainProc, NULL, "ConfMain");

    LogNameNext("main");
    hWnd = CreateWindow("ConfMain", "conform scrollbar",
                        WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_VSCROLL, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, hInstance, NULL);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    return RunMessageLoopAndClose();
}
