// List-box calls that log their results, shared by the list-box programs.
#ifndef CONFORM_LIST_CALLS_H
#define CONFORM_LIST_CALLS_H

#include <windows.h>

// SendMessage to the list box, logged as "NAME(wParam) = result".
long ListCall(HWND hList, LPCSTR lpszName, UINT wMsg, int wParam, LPARAM lParam);
// LB_ADDSTRING and LB_INSERTSTRING of a text, logged with the text.
long ListAdd(HWND hList, LPCSTR lpszText);
long ListInsert(HWND hList, int nIndex, LPCSTR lpszText);
// Every row's text, in order, on one line.
void LogRows(HWND hList);

#endif
