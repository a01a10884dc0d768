#include "window/pagina.h"

#include "datos.h"
#include "record/ficha.h"
#include "table/tabla.h"

static const char szBorrada[] = "BORRADA";

// Rebuilds the list from slots nDesde .. nHasta-1 with redrawing held off, so
// that the list box is not repainted after every row.  Slots past the end of
// the table (rows 6 to 21 of page 227) show as empty rows.
void LlenaPagina(short nDesde, short nHasta) {
    char szFila[TEXTO_FILA_MAX];
    int s;

    SendMessage(Datos.hList, WM_SETREDRAW, FALSE, 0L);
    SendMessage(Datos.hList, LB_RESETCONTENT, 0, 0L);
    for (s = nDesde; s < nHasta; s++) {
        if (!HayFicha(s)) {
            SendMessage(Datos.hList, LB_ADDSTRING, 0, (LPARAM)(LPSTR)szBorrada);
            continue;
        }
        TextoLista(BloqueaFicha(s), szFila);
        SendMessage(Datos.hList, LB_ADDSTRING, 0, (LPARAM)(LPSTR)szFila);
        DesbloqueaFicha(s);
    }
    SendMessage(Datos.hList, WM_SETREDRAW, TRUE, 0L);
}

// One line step is one page, one page step ten pages.  The page stays within
// 0 .. count/22; a page whose first slot equals the count is still allowed.
void DesplazaPagina(HWND hWnd, WPARAM wCodigo) {
    switch (wCodigo) {
    case SB_LINEUP:
        Datos.page -= 1;
        break;
    case SB_LINEDOWN:
        Datos.page += 1;
        break;
    case SB_PAGEUP:
        Datos.page -= 10;
        break;
    case SB_PAGEDOWN:
        Datos.page += 10;
        break;
    default: // thumb, top, bottom, end of scroll: nothing changes
        return;
    }

    if (Datos.page < 0)
        Datos.page = 0;
    if (FILAS_PAGINA * Datos.page > Datos.nfichas)
        Datos.page = Datos.nfichas / FILAS_PAGINA;

    LlenaPagina(FILAS_PAGINA * Datos.page, FILAS_PAGINA * Datos.page + FILAS_PAGINA);
    SetScrollPos(hWnd, SB_VERT, FILAS_PAGINA * Datos.page, TRUE);
}
