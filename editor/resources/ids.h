// Ids shared by diredit's resource script and its code.
#ifndef DIREDIT_IDS_H
#define DIREDIT_IDS_H

// Menu "MENU"
#define IDM_VER 1000
#define IDM_BORRA 1001
#define IDM_SALIR 1004
#define IDM_ACERCA 1008

// Dialog "SALIR"
#define IDD_OK 1
#define IDD_CANCELAR 2
#define IDD_TEXTO 105
#define IDD_NOGRABAR 107

// String table
#define IDS_NOENCONTRADO 1
#define IDS_ERRORLECTURA 2
#define IDS_FALLOLECTURA 3
#define IDS_SINMEMORIA 4
#define IDS_DEMASIADAS 5
#define IDS_VACIA 6
#define IDS_NOABRE 7
#define IDS_ERRORESCRITURA 8

#endif
