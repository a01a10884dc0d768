// The Windows 3.0 programming interface as the directory editor uses it, for
// our own stand-in of the KERNEL and USER modules.  Widths are those of Win16:
// 16-bit handles, WORD, UINT, WPARAM and BOOL; 32-bit LONG, DWORD and LPARAM.
// Constants carry the values the real system gives them.  A message, style
// or flag is declared only when the stand-in does with it what Windows does
// (tests/conformance holds that to Windows, run under Wine).
#ifndef WIN16_WINDOWS_H
#define WIN16_WINDOWS_H

#ifndef RC_INVOKED
#include <cstdint>
#include <type_traits>
#endif

#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define VOID void

#ifndef NULL
#define NULL 0
#endif
#define FALSE 0
#define TRUE 1

typedef unsigned char BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::int16_t BOOL;
typedef std::uint16_t UINT;
typedef WORD WPARAM;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef BYTE* LPBYTE;
typedef void* LPVOID;

// A 32-bit signed value.  As in Win16, a far pointer fits in a LONG: the cast
// (LONG)(LPSTR)text gives a 32-bit far-pointer value that the stand-in turns
// back into the address when the message arrives (FarPointer, below).
struct LONG {
    std::int32_t value;

    LONG() = default;
    template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
    constexpr LONG(T v) : value(static_cast<std::int32_t>(v)) {}
    LONG(const void* pointer); // far pointer of an address; 0 for a null pointer
    constexpr operator std::int32_t() const { return value; }
};
typedef LONG LPARAM;
typedef LONG LRESULT;

// The address behind a far-pointer value made by LONG(const void*); nullptr for 0
// or for a value that no cast produced.
void* FarPointer(LONG value);

typedef WORD HANDLE;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HGLOBAL;
typedef HANDLE HMENU;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HBRUSH;
typedef HANDLE HDC;
typedef int HFILE;

typedef LONG(FAR PASCAL* WINDOWPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(FAR PASCAL* DIALOGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(FAR PASCAL* FARPROC)();

#define LOWORD(l) ((WORD)((DWORD)(std::int32_t)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(std::int32_t)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)(w))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKELONG(low, high) ((LONG)(std::int32_t)(((WORD)(low)) | (((DWORD)((WORD)(high))) << 16)))
#define MAKEINTRESOURCE(i) ((LPSTR)(std::uintptr_t)((WORD)(i)))

typedef struct tagPOINT {
    short x;
    short y;
} POINT, *LPPOINT;

typedef struct tagRECT {
    short left;
    short top;
    short right;
    short bottom;
} RECT, *LPRECT;

// What BeginPaint hands the window: the display context, whether the
// background still wants erasing, and the part to paint in client cells.
typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagMSG {
    HWND hwnd;
    WORD message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct tagWNDCLASS {
    WORD style;
    WINDOWPROC lpfnWndProc;
    short cbClsExtra;
    short cbWndExtra;
    HANDLE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

typedef struct tagOFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    BYTE szPathName[128];
} OFSTRUCT, *LPOFSTRUCT;

// Window messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_GETDLGCODE 0x0087
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_KEYDOWN 0x0100
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_USER 0x0400

// Hit-test codes of the parts of a window (wParam of WM_NCLBUTTONDOWN)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMENU 5
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define MK_LBUTTON 0x0001

// Button notifications
#define BN_CLICKED 0

// System commands
#define SC_MINIMIZE 0xF020
#define SC_MOUSEMENU 0xF090
#define SC_MAXIMIZE 0xF030
#define SC_VSCROLL 0xF070
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130

// What became of a window (wParam of WM_SIZE)
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// List box messages, notifications and results
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_ERR (-1)
#define LBN_SELCHANGE 1
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L

// Scroll bars
#define SB_VERT 1
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

// Window styles
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

// Dialog, button and static styles
#define DS_MODALFRAME 0x80L
// Presses a button as a click does (the number later Windows gives it); the
// dialog manager presses buttons with it
#define BM_CLICK 0x00F5
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_NOPREFIX 0x80L

// Dialog messages: the default push button's id, with DC_HASDEFID in the
// high word when there is one
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// What a control answers to WM_GETDLGCODE
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Message boxes
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Files
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000
#define HFILE_ERROR (-1)

// Global memory
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Window words, class styles, creation and showing
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_SAVEBITS 0x0800
#define CW_USEDEFAULT ((short)0x8000)
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDC_ARROW MAKEINTRESOURCE(32512)

// Virtual keys
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B

// The program's entry, called by the stand-in.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

// KERNEL: memory
HGLOBAL FAR PASCAL GlobalAlloc(WORD wFlags, DWORD dwBytes);
LPSTR FAR PASCAL GlobalLock(HGLOBAL hMem);
BOOL FAR PASCAL GlobalUnlock(HGLOBAL hMem);
HGLOBAL FAR PASCAL GlobalFree(HGLOBAL hMem);
DWORD FAR PASCAL GlobalSize(HGLOBAL hMem);
WORD FAR PASCAL GlobalFlags(HGLOBAL hMem); // lock count in GMEM_LOCKCOUNT

// KERNEL: files
int FAR PASCAL OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, WORD wStyle);
int FAR PASCAL _lread(int hFile, LPSTR lpBuffer, WORD wBytes);
int FAR PASCAL _lwrite(int hFile, LPCSTR lpBuffer, WORD wBytes);
int FAR PASCAL _lclose(int hFile);

// KERNEL: strings
int FAR PASCAL lstrlen(LPCSTR lpString);

// USER: string resources and formatting
int FAR PASCAL LoadString(HINSTANCE hInstance, WORD wID, LPSTR lpBuffer, int nBufferMax);
int FAR wsprintf(LPSTR lpOutput, LPCSTR lpFormat, ...);

// USER: classes, windows and the message loop
BOOL FAR PASCAL RegisterClass(const WNDCLASS FAR* lpWndClass);
HWND FAR PASCAL CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                             int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                             HINSTANCE hInstance, LPSTR lpParam);
BOOL FAR PASCAL DestroyWindow(HWND hWnd);
BOOL FAR PASCAL ShowWindow(HWND hWnd, int nCmdShow);
void FAR PASCAL UpdateWindow(HWND hWnd);
void FAR PASCAL InvalidateRect(HWND hWnd, const RECT FAR* lpRect, BOOL bErase);
void FAR PASCAL ValidateRect(HWND hWnd, const RECT FAR* lpRect);
HDC FAR PASCAL BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
void FAR PASCAL EndPaint(HWND hWnd, const PAINTSTRUCT FAR* lpPaint);
BOOL FAR PASCAL GetMessage(LPMSG lpMsg, HWND hWnd, WORD wMsgFilterMin, WORD wMsgFilterMax);
BOOL FAR PASCAL TranslateMessage(const MSG FAR* lpMsg);
LONG FAR PASCAL DispatchMessage(const MSG FAR* lpMsg);
BOOL FAR PASCAL PostMessage(HWND hWnd, WORD wMsg, WPARAM wParam, LPARAM lParam);
void FAR PASCAL PostQuitMessage(int nExitCode);
LONG FAR PASCAL SendMessage(HWND hWnd, WORD wMsg, WPARAM wParam, LPARAM lParam);
LONG FAR PASCAL DefWindowProc(HWND hWnd, WORD wMsg, WPARAM wParam, LPARAM lParam);
void FAR PASCAL GetClientRect(HWND hWnd, LPRECT lpRect);
WORD FAR PASCAL GetWindowWord(HWND hWnd, int nIndex);
LONG FAR PASCAL GetWindowLong(HWND hWnd, int nIndex);
int FAR PASCAL GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
int FAR PASCAL GetWindowTextLength(HWND hWnd);
HWND FAR PASCAL GetFocus(void);
HWND FAR PASCAL GetParent(HWND hWnd);
BOOL FAR PASCAL IsWindow(HWND hWnd);
BOOL FAR PASCAL IsIconic(HWND hWnd);
BOOL FAR PASCAL IsZoomed(HWND hWnd);
short FAR PASCAL GetKeyState(int nVirtKey);
HWND FAR PASCAL SetFocus(HWND hWnd);
HICON FAR PASCAL LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR FAR PASCAL LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
void FAR PASCAL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
int FAR PASCAL SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int FAR PASCAL GetScrollPos(HWND hWnd, int nBar);
void FAR PASCAL GetScrollRange(HWND hWnd, int nBar, int FAR* lpMinPos, int FAR* lpMaxPos);

// USER: dialogs and message boxes
FARPROC FAR PASCAL MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
FARPROC FAR PASCAL MakeProcInstance(DIALOGPROC lpProc, HINSTANCE hInstance);
FARPROC FAR PASCAL MakeProcInstance(WINDOWPROC lpProc, HINSTANCE hInstance);
void FAR PASCAL FreeProcInstance(FARPROC lpProc);
int FAR PASCAL DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                         FARPROC lpDialogFunc);
void FAR PASCAL EndDialog(HWND hDlg, int nResult);
HWND FAR PASCAL GetDlgItem(HWND hDlg, int nIDDlgItem);
int FAR PASCAL MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, WORD wType);

#endif
