// The slot table and its four operations: load, delete, save and the error
// box.  DIRMES.SYS is only ever read; the result of a run is DIRMES.OK.
#include "table/tabla.h"

#include "datos.h"
#include "resources/ids.h"

static const char szEntrada[] = "DIRMES.SYS";
static const char szSalida[] = "DIRMES.OK";

void VaciaTabla(void) {
    int i;

    for (i = 0; i < MAX_FICHAS; i++)
        Datos.hFichas[i] = 0;
}

BOOL SlotEnTabla(int nSlot) {
    return nSlot >= 0 && nSlot < MAX_FICHAS;
}

BOOL HayFicha(int nSlot) {
    return SlotEnTabla(nSlot) && Datos.hFichas[nSlot] != 0;
}

const FICHA FAR* BloqueaFicha(int nSlot) {
    return (const FICHA FAR*)GlobalLock(Datos.hFichas[nSlot]);
}

void DesbloqueaFicha(int nSlot) {
    GlobalUnlock(Datos.hFichas[nSlot]);
}

// A file with more records than the table holds is refused as a whole, so
// that no DIRMES.OK can ever be written from part of it.
static void RechazaFichero(void) {
    int i;

    for (i = 0; i < MAX_FICHAS; i++)
        BorraFicha(i);
    Datos.nfichas = 0;
}

void CargaFichas(HWND hWndOwner) {
    OFSTRUCT of;
    int hFile;
    HGLOBAL hFicha;
    LPSTR lpFicha;
    int nLeidos;

    hFile = OpenFile(szEntrada, &of, OF_READWRITE);
    if (hFile == -1) {
        CajaError(hWndOwner, IDS_NOENCONTRADO);
        return;
    }

    for (;;) {
        hFicha = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, FICHA_BYTES);
        if (hFicha == 0) {
            CajaError(hWndOwner, IDS_ERRORLECTURA);
            break;
        }
        lpFicha = (LPSTR)GlobalLock(hFicha);
        nLeidos = _lread(hFile, lpFicha, FICHA_BYTES);
        GlobalUnlock(hFicha);
        if (nLeidos == -1) {
            CajaError(hWndOwner, IDS_FALLOLECTURA);
            GlobalFree(hFicha);
            break;
        }
        if (nLeidos == 0) { // end of the file: the normal end of the load
            GlobalFree(hFicha);
            break;
        }
        if (Datos.nfichas == MAX_FICHAS) { // a record past the 5000th
            GlobalFree(hFicha);
            RechazaFichero();
            CajaError(hWndOwner, IDS_DEMASIADAS);
            break;
        }
        // A short last record keeps the block's zeros after the bytes read.
        Datos.hFichas[Datos.nfichas] = hFicha;
        Datos.nfichas++;
    }
    _lclose(hFile);
}

void BorraFicha(int nSlot) {
    if (!HayFicha(nSlot))
        return;
    GlobalFree(Datos.hFichas[nSlot]);
    Datos.hFichas[nSlot] = 0;
}

void GrabaFichas(HWND hWndOwner) {
    OFSTRUCT of;
    int hFile;
    int i;
    LPSTR lpFicha;
    int nEscritos;

    // The save is the table's last operation; a second "OK" finds it done.
    if (Datos.grabado)
        return;
    Datos.grabado = TRUE;

    hFile = OpenFile(szSalida, &of, OF_CREATE | OF_WRITE);
    if (hFile == -1) {
        CajaError(hWndOwner, IDS_NOABRE);
        return;
    }

    for (i = 0; i < MAX_FICHAS; i++) {
        if (Datos.hFichas[i] == 0)
            continue;
        lpFicha = (LPSTR)GlobalLock(Datos.hFichas[i]);
        nEscritos = _lwrite(hFile, lpFicha, FICHA_BYTES);
        // A write that stores less than the whole record (a full disk) has failed too.
        if (nEscritos != FICHA_BYTES)
            CajaError(hWndOwner, IDS_ERRORESCRITURA);
        GlobalUnlock(Datos.hFichas[i]);
        BorraFicha(i);
    }
    _lclose(hFile);
}

void CajaError(HWND hWndOwner, WORD wIdTexto) {
    char szTexto[200];

    LoadString(Datos.hInst, wIdTexto, szTexto, sizeof szTexto);
    MessageBox(hWndOwner, szTexto, NULL, MB_ICONHAND);
    PostQuitMessage(1);
}
