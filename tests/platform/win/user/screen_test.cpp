// The printed screen of a small program: a maximized window with caption,
// menu bar, list box and scroll bar, then the same with a dialog over it and
// with a message box over it.
#include "screen/backend.h"
#include "user_test_support.h"

namespace {

BOOL FAR PASCAL CancelDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    // Only IDCANCEL, which is what Esc sends, ends the dialog; a command with another id leaves it
    // up.
    if (message == WM_COMMAND && wParam == IDCANCEL)
        EndDialog(hwnd, 0);
    return FALSE;
}

class ScreenTest : public UserTest {};

TEST_F(ScreenTest, WindowDialogAndMessageBoxPictures) {
    RegisterTestClass();
    // The script runs in step with the two modal calls below: the first screen is printed with the
    // dialog up and Esc ends it, the second with the message box up and Enter presses its OK. A
    // box added or removed needs the script changed to match.
    Script("screen\nEsc\nscreen\nEnter\n", 50, 16);
    HWND hwnd = CreateWindow("TestWindow", "Prueba",
                             WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VSCROLL | WS_MAXIMIZE,
                             CW_USEDEFAULT, CW_USEDEFAULT, 630, 400, 0, 0, 1, nullptr);
    RECT rect;
    // The client area is what caption, menu bar and scroll bar leave over, so the list box sized
    // from it stops short of the scroll bar's column.
    GetClientRect(hwnd, &rect);
    HWND list = CreateWindow("listbox", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, rect.right,
                             rect.bottom, hwnd, 1, 1, nullptr);
    for (const char* row : {"uno", "dos", "tres \xA1 ni\xF1o"})
        SendMessage(list, LB_ADDSTRING, 0, (LONG)(LPSTR)row);
    SetScrollRange(hwnd, SB_VERT, 0, 30, FALSE);
    // The position is the end of the range, 30 of 0 to 30, so the thumb, #, stands in the last
    // cell of the track, right above the lower arrow.
    SetScrollPos(hwnd, SB_VERT, 30, FALSE);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    DialogBox(1, "ORDEN", hwnd, MakeProcInstance(CancelDialogProc, 1));
    MessageBox(hwnd, "Primera linea\nSegunda", " ", MB_OK | MB_ICONINFORMATION);

    // The literal is cut around the accented row because a raw string takes no escapes; the bytes
    // \xA1 and \xF1 must come out as they went into the list.
    EXPECT_EQ(output_.str(), std::string(R"(--- screen 50x16 ---
[-]                   Prueba                   [v]
 Abrir  Borrar  Cerrar                            
uno                                              ^
dos +[-]              Orden                  +   .
tres|                                        |   .
    |               Elija uno                |   .
    |                                        |   .
    |                                        |   .
    |                                        |   .
    |  [  Uno   ]   [  Dos   ]   [  Tres  ]  |   .
    |                                        |   .
    |                                        |   .
    +----------------------------------------+   .
                                                 .
                                                 #
                                                 v
--- end of screen ---
--- screen 50x16 ---
[-]                   Prueba                   [v]
 Abrir  Borrar  Cerrar                            
uno                                              ^
dos                                              .
tres )"
                                         "\xA1 ni\xF1o"
                                         R"(  +[-]                   +            .
             |                      |            .
             |  (i)  Primera linea  |            .
             |       Segunda        |            .
             |                      |            .
             |        < OK >        |            .
             +----------------------+            .
                                                 .
                                                 .
                                                 .
                                                 #
                                                 v
--- end of screen ---
)"));
}

// A line wider than the screen is wrapped at a blank inside the box, and a
// word longer than the room is cut where the room ends.
TEST_F(ScreenTest, MessageBoxWrapsLinesWiderThanTheScreen) {
    // On 30 columns the frame and two blanks at each side leave 24 for text. Up to the end of
    // "cinco" the first line needs 25, so it breaks after "cuatro"; the alphabet has no blank and
    // is cut after X, its 24th letter.
    Script("screen\nEnter\n", 30, 12);
    // The null caption is expected to show as "Error".
    MessageBox(0, "uno dos tres cuatro cinco seis\nABCDEFGHIJKLMNOPQRSTUVWXYZ", nullptr, MB_OK);

    EXPECT_EQ(output_.str(), std::string(R"(--- screen 30x12 ---
                              
+[-]        Error            +
|                            |
|  uno dos tres cuatro       |
|  cinco seis                |
|  ABCDEFGHIJKLMNOPQRSTUVWX  |
|  YZ                        |
|                            |
|           < OK >           |
+----------------------------+
                              
                              
--- end of screen ---
)"));
}

} // namespace
