// The main window: list box over the client area, the four menu commands,
// the scroll bar, and the exit dialog when the window is destroyed.
#include <windows.h>

#include "datos.h"
#include "record/ficha.h"
#include "resources/ids.h"
#include "table/tabla.h"
#include "window/pagina.h"
#include "window/procs.h"

static const char szAcerca[] =
    "Mini-Editor experimental del DIRMES.SYS para software de BBS de QX4ZB (ZEB v1.4)\n"
    "Hecho por Anselmo, QX3ANS @ QX3ANS.#MAD.ESP.EU";

// Slot of the selected row, or -1 when there is no selected row or the row
// lies past the end of the table (page 227): such rows are never acted on.
static int SlotSeleccionado(void) {
    int nSlot;

    // LB_GETCURSEL gives LB_ERR, which is -1, when no row is selected.
    Datos.fila = (short)SendMessage(Datos.hList, LB_GETCURSEL, 0, 0L);
    if (Datos.fila < 0)
        return -1;
    // On page 227, row 5 is slot 4994 + 5 = 4999, the last one; row 6 gives 5000 and is refused.
    nSlot = FILAS_PAGINA * Datos.page + Datos.fila;
    if (!SlotEnTabla(nSlot))
        return -1;
    return nSlot;
}

// Runs inside CreateWindow, before WinMain stores hWndMain, so hWnd is passed on directly. The
// table is cleared before the load fills it, and the list box must exist before LlenaPagina sends
// it rows.
static void CreaVentana(HWND hWnd) {
    RECT rect;
    char szTexto[100];

    VaciaTabla();

    GetClientRect(hWnd, &rect);
    Datos.hList =
        CreateWindow("listbox", NULL, WS_CHILD | WS_VISIBLE, 0, 0, rect.right, rect.bottom, hWnd,
                     (HMENU)1, (HINSTANCE)GetWindowWord(hWnd, GWW_HINSTANCE), NULL);

    CargaFichas(hWnd);

    wsprintf(szTexto, "%d mensajes en su DIRMES.SYS !\nSi te gusta el PRG, enviame un MSG/QSL",
             (int)Datos.nfichas);
    MessageBox(GetFocus(), szTexto, " ", MB_OK);

    // The range counts slots, not pages, to match DesplazaPagina, which sets the position to 22 *
    // page.
    SetScrollRange(hWnd, SB_VERT, 0, Datos.nfichas, FALSE);
    LlenaPagina(0, FILAS_PAGINA);
}

// Choosing an empty slot ends the program, because CajaError posts a quit message after its box.
static void VerFicha(HWND hWnd) {
    char szTexto[TEXTO_DETALLES_MAX];
    int nSlot;

    nSlot = SlotSeleccionado();
    if (nSlot < 0)
        return;
    if (!HayFicha(nSlot)) {
        CajaError(hWnd, IDS_VACIA);
        return;
    }
    TextoDetalles(BloqueaFicha(nSlot), nSlot, szTexto);
    // The text is already copied into szTexto, so the block need not stay locked while the message
    // box is open.
    DesbloqueaFicha(nSlot);
    MessageBox(GetFocus(), szTexto, "\xBF Que te parece el MSG ?", MB_OK);
}

// Later records keep their slots: the deleted one becomes a BORRADA row on the same page. On a row
// already empty, BorraFicha does nothing.
static void BorraSeleccionada(void) {
    int nSlot;

    nSlot = SlotSeleccionado();
    if (nSlot < 0)
        return;
    BorraFicha(nSlot);
    LlenaPagina(FILAS_PAGINA * Datos.page, FILAS_PAGINA * Datos.page + FILAS_PAGINA);
}

static void Salir(HWND hWnd) {
    FARPROC lpProc;

    // The instance thunk must outlive the modal dialog, so it is freed only after DialogBox
    // returns.
    lpProc = MakeProcInstance(OPCIONSALIDA, Datos.hInst);
    DialogBox(Datos.hInst, "Salir", hWnd, lpProc);
    FreeProcInstance(lpProc);
}

LRESULT FAR PASCAL WNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreaVentana(hWnd);
        break;

    case WM_DESTROY:
        // Posts no quit message here; the dialog procedure does that when its dialog is closed or
        // destroyed.
        if (!Datos.terminado)
            Salir(hWnd);
        return 0L;

    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDM_VER:
            VerFicha(hWnd);
            break;
        case IDM_BORRA:
            BorraSeleccionada();
            break;
        case IDM_SALIR:
            Salir(hWnd);
            break;
        case IDM_ACERCA:
            MessageBox(GetFocus(), szAcerca, "Acerca de..", MB_OK | MB_ICONINFORMATION);
            break;
        }
        break;

    case WM_VSCROLL:
        DesplazaPagina(hWnd, LOWORD(wParam));
        break;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}
