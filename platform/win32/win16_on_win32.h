// The Win16 programming interface of the directory editor on the Win32 API:
// the system's own <windows.h>, and after it each place where a Win16 idiom
// of the program means something else, or nothing, on Win32.  The build puts
// this header before every source of the program (whose own #include
// <windows.h> then finds the system header already read); the sources stay
// as they are, and only this header knows both systems.
#ifndef WIN16_ON_WIN32_H
#define WIN16_ON_WIN32_H

#include <cstring>
#include <windows.h>

// The program names its window procedure WNDPROC, which Win32 uses for the
// type of window procedures; here the procedure takes another name.
#define WNDPROC WNDPROC16

// Win32 keeps the instance in a pointer-sized window long: GWW_HINSTANCE
// selects it, and GetWindowWord gives it whole instead of its low 16 bits.
enum WINDOWWORD16 { GWW_HINSTANCE = GWLP_HINSTANCE };

inline LONG_PTR GetWindowWord(HWND hWnd, WINDOWWORD16 nIndex) {
    return GetWindowLongPtrA(hWnd, nIndex);
}

// Win32 has no procedure instances: MakeProcInstance hands DialogBox the
// procedure through a typed thunk that widens its 16-bit BOOL result to the
// INT_PTR a Win32 dialog procedure returns.  The casts go through the one
// pointer type that stands for any procedure.
typedef BOOL(CALLBACK* DIALOGPROC16)(HWND, UINT, WPARAM, LPARAM);
typedef void (*ANYPROC16)(void);

template <DIALOGPROC16 lpProc>
INT_PTR CALLBACK DialogProcInstance(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return lpProc(hDlg, message, wParam, lParam);
}

#undef MakeProcInstance
#define MakeProcInstance(lpProc, hInstance)                                                        \
    ((void)(hInstance), (FARPROC)(ANYPROC16)&DialogProcInstance<lpProc>)
#undef FreeProcInstance
#define FreeProcInstance(lpProc) ((void)(lpProc))

#undef DialogBox
inline INT_PTR DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                         FARPROC lpDialogFunc) {
    return DialogBoxParamA(hInstance, lpTemplateName, hWndParent, (DLGPROC)(ANYPROC16)lpDialogFunc,
                           0);
}

// Win16 finds a bare file name in the current directory; Win32 OpenFile looks
// in the program's own directory first.  A bare name is opened as .\NAME.
inline HFILE OpenFile16(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT wStyle) {
    char szNombre[OFS_MAXPATHNAME + 3];

    if (std::strpbrk(lpFileName, "\\/:") != NULL || lstrlenA(lpFileName) > OFS_MAXPATHNAME)
        return OpenFile(lpFileName, lpReOpenBuff, wStyle);
    wsprintfA(szNombre, ".\\%s", lpFileName);
    return OpenFile(szNombre, lpReOpenBuff, wStyle);
}
#define OpenFile OpenFile16

// A window created with WS_MAXIMIZE comes up maximized when it is first
// shown in the normal way, as under Win16; Win32 would restore it.
inline BOOL ShowWindow16(HWND hWnd, int nCmdShow) {
    if ((nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWDEFAULT) &&
        (GetWindowLongA(hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0)
        nCmdShow = SW_SHOWMAXIMIZED;
    return ShowWindow(hWnd, nCmdShow);
}
#define ShowWindow ShowWindow16

// diredit's keyboard on our stand-in, which Win32's default window procedure
// does not give a main window: Up, Down, Home and End select in a child list
// box that does not hold the focus, and PgUp and PgDn (with Ctrl, ten pages)
// step the window's own vertical scroll bar.
inline HWND ListaSinFoco16(HWND hWnd) {
    HWND hHijo;

    for (hHijo = GetWindow(hWnd, GW_CHILD); hHijo != NULL; hHijo = GetWindow(hHijo, GW_HWNDNEXT))
        if (IsWindowVisible(hHijo) && (SendMessageA(hHijo, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS))
            return hHijo;
    return NULL;
}

inline LRESULT DefWindowProc16(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    BOOL bPrincipal = (GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0;
    BOOL bCtrl = GetKeyState(VK_CONTROL) < 0;
    HWND hLista;

    if (message == WM_KEYDOWN && bPrincipal) {
        switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
            hLista = ListaSinFoco16(hWnd);
            if (hLista != NULL)
                return SendMessageA(hLista, message, wParam, lParam);
            break;
        case VK_PRIOR:
        case VK_NEXT:
            if ((GetWindowLongA(hWnd, GWL_STYLE) & WS_VSCROLL) == 0)
                break;
            if (wParam == VK_PRIOR)
                SendMessageA(hWnd, WM_VSCROLL, bCtrl ? SB_PAGEUP : SB_LINEUP, 0);
            else
                SendMessageA(hWnd, WM_VSCROLL, bCtrl ? SB_PAGEDOWN : SB_LINEDOWN, 0);
            SendMessageA(hWnd, WM_VSCROLL, SB_ENDSCROLL, 0);
            return 0;
        }
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}
#undef DefWindowProc
#define DefWindowProc DefWindowProc16

#endif
