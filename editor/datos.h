// The program's one data area: everything diredit keeps between messages.
// Every item is a 16-bit Win16 value: a handle, a short or a BOOL.
#ifndef DIREDIT_DATOS_H
#define DIREDIT_DATOS_H

#include <windows.h>

#define MAX_FICHAS 5000 // slots of the record table
#define FILAS_PAGINA 22 // rows of one list page

struct DATOS {
    HINSTANCE hInst;             // this instance, for the string table
    HWND hWndMain;               // the main window
    HWND hList;                  // the list box over its client area
    short fila;                  // row last read from the list box
    short page;                  // current list page: slots 22*page .. 22*page+21
    HGLOBAL hFichas[MAX_FICHAS]; // slot table: 0 = empty slot, else a movable block
    short nfichas;               // records read by the load
    BOOL grabado;                // the save has run (it runs at most once)
    BOOL terminado;              // the message loop has ended
};

extern DATOS Datos;

#endif
