// Window life cycle: creation of a main window with children, the first
// show, maximize, restore, minimize and restore again, the scroll bar hidden
// by an empty range, and destruction from Alt+F4 with the focus on a
// grandchild, to the quit request; the same through WM_SYSCOMMAND; the
// window's text.  Each digit typed is the next step.
#include <windows.h>

#include "conform_app.h"
#include "conform_log.h"

// Drives a main window, two children and a grandchild through their states and logs each call
// beside the messages it causes. WinMain registers the classes, creates and shows the window and
// runs the loop; MainProc creates the children and passes typed digits to Step, which makes one
// change and logs the state after it. The handles are shared so that Step and the checks during
// and after destruction can reach the windows.
static HWND hWndMain, hChildA, hGrandA, hChildB;

static HWND MakeChild(HWND hParent, LPCSTR lpszName, HMENU hId) {
    HWND hChild;

    // Has to come before CreateWindow, whose creation messages already reach ChildProc and claim
    // the name there.
    LogNameNext(lpszName);
    hChild = CreateWindow("ConfChild", lpszName, WS_CHILD | WS_VISIBLE, 0, 0, 10, 4, hParent, hId,
                          (HINSTANCE)GetWindowWord(hParent, GWW_HINSTANCE), NULL);
    LogWindow("CreateWindow child", hChild);
    return hChild;
}

// The window's text set and read back, whole and cut to a small buffer.
static void WindowText(HWND hWnd) {
    char szText[40];

    LogCall("WM_SETTEXT", SendMessage(hWnd, WM_SETTEXT, 0, (LPARAM)(LPSTR) "conform lifecycle"));
    LogCall("WM_GETTEXTLENGTH", SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
    LogCall("WM_GETTEXT 40", SendMessage(hWnd, WM_GETTEXT, 40, (LPARAM)(LPSTR)szText));
    LogNote(szText);
    // The size counts the terminating null, so at most 7 characters are copied: "conform
    // lifecycle" comes back as "conform".
    LogCall("WM_GETTEXT 8", SendMessage(hWnd, WM_GETTEXT, 8, (LPARAM)(LPSTR)szText));
    LogNote(szText);
}

LRESULT FAR PASCAL ChildProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    LogMessage(hWnd, wMsg, wParam, lParam);
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

// nStep is the character typed, not its number; a character without a case does nothing.
static void Step(HWND hWnd, int nStep) {
    switch (nStep) {
    case '1':
        // ShowWindow promises only zero or nonzero for the earlier visibility, so the comparison
        // makes it a plain 0 or 1 in the log.
        LogCall("ShowWindow SW_SHOWMAXIMIZED", ShowWindow(hWnd, SW_SHOWMAXIMIZED) != 0);
        LogCall("IsZoomed", IsZoomed(hWnd));
        break;
    case '2':
        LogCall("ShowWindow SW_RESTORE", ShowWindow(hWnd, SW_RESTORE) != 0);
        LogCall("IsZoomed", IsZoomed(hWnd));
        break;
    case '3':
        LogCall("ShowWindow SW_MINIMIZE", ShowWindow(hWnd, SW_MINIMIZE) != 0);
        LogCall("IsIconic", IsIconic(hWnd));
        LogWindow("GetFocus", GetFocus());
        break;
    case '4':
        LogCall("ShowWindow SW_RESTORE", ShowWindow(hWnd, SW_RESTORE) != 0);
        LogCall("IsIconic", IsIconic(hWnd));
        LogWindow("GetFocus", GetFocus());
        break;
    case '5':
        // Each note goes ahead of its call, so that the messages the call causes follow it in the
        // log.
        LogNote("SetScrollRange 0..0");
        SetScrollRange(hWnd, SB_VERT, 0, 0, TRUE);
        LogNote("SetScrollRange 0..10");
        SetScrollRange(hWnd, SB_VERT, 0, 10, TRUE);
        break;
    case '6':
        // Once grandA has the focus, typed digits go to ChildProc, which does not call Step, so no
        // further step runs until the main window has the focus again.
        LogWindow("SetFocus grandA", SetFocus(hGrandA));
        LogWindow("GetFocus", GetFocus());
        break;
    case '7':
        // Asks for the change through the window's own procedure: MainProc logs the WM_SYSCOMMAND
        // and DefWindowProc carries it out.
        LogCall("WM_SYSCOMMAND SC_MAXIMIZE", SendMessage(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0));
        LogCall("IsZoomed", IsZoomed(hWnd));
        break;
    case '8':
        LogCall("WM_SYSCOMMAND SC_RESTORE", SendMessage(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0));
        LogCall("IsZoomed", IsZoomed(hWnd));
        break;
    case '9':
        LogCall("WM_SYSCOMMAND SC_MINIMIZE", SendMessage(hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0));
        LogCall("IsIconic", IsIconic(hWnd));
        break;
    case '0':
        LogCall("WM_SYSCOMMAND SC_RESTORE", SendMessage(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0));
        LogCall("IsIconic", IsIconic(hWnd));
        LogWindow("GetFocus", GetFocus());
        break;
    }
}

LRESULT FAR PASCAL MainProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    LogMessage(hWnd, wMsg, wParam, lParam);
    switch (wMsg) {
    case WM_CREATE:
        hChildA = MakeChild(hWnd, "childA", (HMENU)1);
        // Needs hChildA as its parent, so childA must be created first.
        hGrandA = MakeChild(hChildA, "grandA", (HMENU)2);
        hChildB = MakeChild(hWnd, "childB", (HMENU)3);
        return 0;
    case WM_CHAR:
        Step(hWnd, (int)wParam);
        return 0;
    case WM_SYSCHAR:
        // A minimized window gets its keys as system keys.
        if (IsIconic(hWnd) && (wParam == '4' || wParam == '0')) {
            // Only the two restoring steps are taken here; other system characters go on to
            // DefWindowProc.
            Step(hWnd, (int)wParam);
            return 0;
        }
        break;
    case WM_DESTROY:
        // Windows sends WM_DESTROY to a parent before it destroys the children, so this asks about
        // grandA while its parent chain is still being taken down.
        LogCall("IsWindow grandA", IsWindow(hGrandA));
        // The 7 comes back as WM_QUIT's wParam, is logged by RunMessageLoop and becomes the exit
        // code.
        PostQuitMessage(7);
        return 0;
    }
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    int nExitCode;

    (void)hPrevInstance;
    (void)lpszCmdLine;
    LogOpen();
    LogCall("RegisterClass ConfMain",
            RegisterConformClass(hInstance, MainProc, NULL, "ConfMain") != 0);
    LogCall("RegisterClass ConfChild",
            RegisterConformClass(hInstance, ChildProc, NULL, "ConfChild") != 0);
    // Registering the same class name twice fails in Windows, so this call is there to log a 0.
    LogCall("RegisterClass ConfChild again",
            RegisterConformClass(hInstance, ChildProc, NULL, "ConfChild") != 0);

    LogNameNext("main");
    hWndMain = CreateWindow("ConfMain", "conform lifecycle", WS_OVERLAPPEDWINDOW | WS_VSCROLL,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL,
                            hInstance, NULL);
    LogWindow("CreateWindow main", hWndMain);
    LogCall("ShowWindow", ShowWindow(hWndMain, nCmdShow) != 0);
    UpdateWindow(hWndMain);
    LogWindow("GetFocus", GetFocus());
    WindowText(hWndMain);

    // The log must stay open for the IsWindow line below, so the loop that closes it is not used
    // here.
    nExitCode = RunMessageLoop();
    LogCall("IsWindow main", IsWindow(hWndMain));
    LogClose();
    return nExitCode;
}
