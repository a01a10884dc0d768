/*
 * Decodes the raw bytes of one directory record and builds display text from them. Field readers
 * cast a single byte or pass a fixed offset to LeeEntero or LeeTexto, so decoding depends on
 * neither struct padding nor machine byte order, and the record stays unmodified. The text
 * builders call these readers and format into the caller's buffer; TextoLista checks the type and
 * status letters first.
 */
#include "record/ficha.h"

#include <cstdint>

// Byte offsets and widths of the fields the editor reads.
#define OFS_TIPO 0
#define OFS_ESTADO 1
#define OFS_NUMERO 2
#define OFS_TAMANO 6
#define OFS_FECHA 10
#define OFS_BBSF 14
#define LEN_BBSF 7
#define OFS_BBSV 21
#define LEN_BBSV 41
#define OFS_EXPED 62
#define LEN_EXPED 7
#define OFS_DESTI 69
#define LEN_DESTI 7
#define OFS_BID 76
#define LEN_BID 13
#define OFS_TITULO 89
#define LEN_TITULO 81
#define OFS_ULTIMO 170

static const char szTipos[] = "ABPT";
static const char szEstados[] = "$AFKNY";
static const char szNoConsistente[] = "FICHA NO CONSISTENTE (PUEDES BORRARME)";

// Little-endian two's complement, as the BBS stores it.
static LONG LeeEntero(const FICHA FAR* f, int nOfs) {
    // Each byte is widened before its shift, because a 16-bit int would lose the upper bytes.
    DWORD dw = (DWORD)f->b[nOfs] | ((DWORD)f->b[nOfs + 1] << 8) | ((DWORD)f->b[nOfs + 2] << 16) |
               ((DWORD)f->b[nOfs + 3] << 24);
    // The 32-bit signed step keeps the sign whatever the width of LONG: FF FF FF FF gives -1.
    return (LONG)(std::int32_t)dw;
}

// The field's bytes up to the first NUL; a field without one gives all its bytes.
static TEXTO LeeTexto(const FICHA FAR* f, int nOfs, int nLen) {
    TEXTO t;
    int i;

    // The length test comes first, so a field without a NUL never reads into its neighbour.
    for (i = 0; i < nLen && f->b[nOfs + i] != 0; i++)
        t.s[i] = (char)f->b[nOfs + i];
    // At most i is 81, for a full titulo, which is the last index of s[82].
    t.s[i] = '\0';
    return t;
}

char tipo(const FICHA FAR* f) {
    return (char)f->b[OFS_TIPO];
}
char estado(const FICHA FAR* f) {
    return (char)f->b[OFS_ESTADO];
}
LONG numero(const FICHA FAR* f) {
    return LeeEntero(f, OFS_NUMERO);
}
LONG tamano(const FICHA FAR* f) {
    return LeeEntero(f, OFS_TAMANO);
}
LONG fecha(const FICHA FAR* f) {
    return LeeEntero(f, OFS_FECHA);
}
TEXTO bbsf(const FICHA FAR* f) {
    return LeeTexto(f, OFS_BBSF, LEN_BBSF);
}
TEXTO bbsv(const FICHA FAR* f) {
    return LeeTexto(f, OFS_BBSV, LEN_BBSV);
}
TEXTO exped(const FICHA FAR* f) {
    return LeeTexto(f, OFS_EXPED, LEN_EXPED);
}
TEXTO desti(const FICHA FAR* f) {
    return LeeTexto(f, OFS_DESTI, LEN_DESTI);
}
TEXTO bid(const FICHA FAR* f) {
    return LeeTexto(f, OFS_BID, LEN_BID);
}
TEXTO titulo(const FICHA FAR* f) {
    return LeeTexto(f, OFS_TITULO, LEN_TITULO);
}
LONG ultimo_cambio(const FICHA FAR* f) {
    return LeeEntero(f, OFS_ULTIMO);
}

// Byte for byte against the letter set; a zero byte is in neither set.
static BOOL EnConjunto(char c, const char* lpszConjunto) {
    for (; *lpszConjunto != '\0'; lpszConjunto++)
        if (*lpszConjunto == c)
            return TRUE;
    return FALSE;
}

// Both letters must match exactly, case included: 'B' with '$' passes, 'p' with '$' does not.
BOOL FichaConsistente(const FICHA FAR* f) {
    return EnConjunto(tipo(f), szTipos) && EnConjunto(estado(f), szEstados);
}

// The longest row is 162 characters (11 for the number, 136 for the four texts, 15 fixed or
// letters), so with its NUL it fits TEXTO_FILA_MAX.
int TextoFila(const FICHA FAR* f, LPSTR lpBuffer) {
    TEXTO tExped = exped(f);
    TEXTO tDesti = desti(f);
    TEXTO tBbsv = bbsv(f);
    TEXTO tTitulo = titulo(f);

    // wsprintf takes untyped arguments, so strings need explicit far pointers; the BYTE casts stop
    // letters above 127 from being sign-extended.
    return wsprintf(lpBuffer, "%ld [%c%c]  [%s -> %s@%s] %s", numero(f), (int)(BYTE)tipo(f),
                    (int)(BYTE)estado(f), (LPSTR)tExped.s, (LPSTR)tDesti.s, (LPSTR)tBbsv.s,
                    (LPSTR)tTitulo.s);
}

int TextoLista(const FICHA FAR* f, LPSTR lpBuffer) {
    if (!FichaConsistente(f))
        return wsprintf(lpBuffer, "%s", (LPSTR)szNoConsistente);
    return TextoFila(f, lpBuffer);
}

// Works for inconsistent records too, since it does not check the letters. With a four-digit slot
// the text reaches at most 329 characters plus the NUL, within TEXTO_DETALLES_MAX.
int TextoDetalles(const FICHA FAR* f, int nSlot, LPSTR lpBuffer) {
    TEXTO tBbsf = bbsf(f);
    TEXTO tBbsv = bbsv(f);
    TEXTO tExped = exped(f);
    TEXTO tDesti = desti(f);
    TEXTO tBid = bid(f);
    TEXTO tTitulo = titulo(f);

    return wsprintf(lpBuffer,
                    "[Posicion Absoluta: %d]\n"
                    "Tipo/Estado: %c%c\n"
                    "Numero: %ld\n"
                    "Tama\xF1o: %ld\n"
                    "Fecha: %ld\n"
                    "Bbsf: %s\n"
                    "Bbsv: %s\n"
                    "Exped: %s\n"
                    "Desti: %s\n"
                    "Bid: %s\n"
                    "Titulo: %s\n"
                    "Ultimo cambio: %ld ",
                    nSlot, (int)(BYTE)tipo(f), (int)(BYTE)estado(f), numero(f), tamano(f), fecha(f),
                    (LPSTR)tBbsf.s, (LPSTR)tBbsv.s, (LPSTR)tExped.s, (LPSTR)tDesti.s, (LPSTR)tBid.s,
                    (LPSTR)tTitulo.s, ultimo_cambio(f));
}
