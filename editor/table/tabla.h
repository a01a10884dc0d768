// The slot table: up to 5000 records of DIRMES.SYS, each in a movable block
// of its own, and the record count set by the load.
#ifndef DIREDIT_TABLA_H
#define DIREDIT_TABLA_H

#include <windows.h>

#include "record/ficha.h"

void VaciaTabla(void);
void CargaFichas(HWND hWndOwner);
void BorraFicha(int nSlot);
void GrabaFichas(HWND hWndOwner);
void CajaError(HWND hWndOwner, WORD wIdTexto);

// Slot access for the list page and the commands.  A slot number outside
// 0..4999 is never an occupied slot, and is never locked or freed.
BOOL SlotEnTabla(int nSlot);
BOOL HayFicha(int nSlot);
const FICHA FAR* BloqueaFicha(int nSlot);
void DesbloqueaFicha(int nSlot);

#endif
