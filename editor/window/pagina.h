// The list page: the rows of 22 slots shown in the list box, and the main
// window's scroll bar that moves from page to page.
#ifndef DIREDIT_PAGINA_H
#define DIREDIT_PAGINA_H

#include <windows.h>

void LlenaPagina(short nDesde, short nHasta);
void DesplazaPagina(HWND hWnd, WPARAM wCodigo);

#endif
