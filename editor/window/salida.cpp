// The exit dialog SALIR.  However it is closed the program ends; only "OK"
// writes DIRMES.OK.
#include <windows.h>

#include "resources/ids.h"
#include "table/tabla.h"
#include "window/procs.h"

BOOL FAR PASCAL OPCIONSALIDA(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;

    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDD_OK:
            // The dialog stays up until the quit request ends its loop; the
            // save itself refuses to run a second time.
            GrabaFichas(hDlg);
            PostQuitMessage(0);
            break;
        case IDD_NOGRABAR:
            PostQuitMessage(0);
            break;
        case IDD_CANCELAR: // also Esc and Close on the dialog's system menu
            EndDialog(hDlg, 1);
            break;
        }
        break;

    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    }
    return FALSE;
}
