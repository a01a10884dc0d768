// FICHA: one 194-byte entry of the BBS message directory DIRMES.SYS, held as
// the raw bytes read from the file so that it is written back exactly.
#ifndef DIREDIT_FICHA_H
#define DIREDIT_FICHA_H

#include <windows.h>

#define FICHA_BYTES 194

struct FICHA {
    BYTE b[FICHA_BYTES];
};

// A text field up to its first NUL byte, never past the field; the widest
// field (titulo) has 81 bytes.
struct TEXTO {
    char s[82];
};

// Field readers.
char tipo(const FICHA FAR* f);
char estado(const FICHA FAR* f);
LONG numero(const FICHA FAR* f);
LONG tamano(const FICHA FAR* f);
LONG fecha(const FICHA FAR* f);
TEXTO bbsf(const FICHA FAR* f);
TEXTO bbsv(const FICHA FAR* f);
TEXTO exped(const FICHA FAR* f);
TEXTO desti(const FICHA FAR* f);
TEXTO bid(const FICHA FAR* f);
TEXTO titulo(const FICHA FAR* f);
LONG ultimo_cambio(const FICHA FAR* f);

// A known type letter and a known status letter.
BOOL FichaConsistente(const FICHA FAR* f);

// Buffer sizes for the texts below (terminator included).
#define TEXTO_FILA_MAX 200
#define TEXTO_DETALLES_MAX 400

// The row text of a consistent record; returns its length.
int TextoFila(const FICHA FAR* f, LPSTR lpBuffer);
// The row text, or the fixed warning for a record that is not consistent.
int TextoLista(const FICHA FAR* f, LPSTR lpBuffer);
// The twelve-line details text of the record held in slot nSlot.
int TextoDetalles(const FICHA FAR* f, int nSlot, LPSTR lpBuffer);

#endif
