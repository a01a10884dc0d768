/*
 * Sends list-box messages and logs each result, so that a run can be read back as a list of calls.
 * The wrappers send first and format the log text afterwards, since the result belongs in the same
 * entry, and they return that result to the caller. LogRows reads the control's state back by
 * index instead.
 */
#include "list_calls.h"

#include <cstdio>

#include "conform_log.h"

long ListCall(HWND hList, LPCSTR lpszName, UINT wMsg, int wParam, LPARAM lParam) {
    char szCall[64];
    long lResult = (long)SendMessage(hList, wMsg, (WPARAM)wParam, lParam);
    std::snprintf(szCall, sizeof szCall, "%s(%d)", lpszName, wParam);
    LogCall(szCall, lResult);
    return lResult;
}

long ListAdd(HWND hList, LPCSTR lpszText) {
    char szCall[64];
    long lResult = (long)SendMessage(hList, LB_ADDSTRING, 0, (LPARAM)lpszText);
    std::snprintf(szCall, sizeof szCall, "LB_ADDSTRING \"%s\"", lpszText);
    LogCall(szCall, lResult);
    return lResult;
}

long ListInsert(HWND hList, int nIndex, LPCSTR lpszText) {
    char szCall[64];
    long lResult = (long)SendMessage(hList, LB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszText);
    std::snprintf(szCall, sizeof szCall, "LB_INSERTSTRING(%d) \"%s\"", nIndex, lpszText);
    LogCall(szCall, lResult);
    return lResult;
}

void LogRows(HWND hList) {
    char szLine[256] = "rows:";
    char szRow[64];
    int nCount = (int)SendMessage(hList, LB_GETCOUNT, 0, 0);
    int i;

    for (i = 0; i < nCount; i++) {
        int n = 0;
        if (SendMessage(hList, LB_GETTEXT, (WPARAM)i, (LPARAM)(LPSTR)szRow) == LB_ERR)
            std::snprintf(szRow, sizeof szRow, "(LB_ERR)");
        // Finds the end of the text so far: "rows:" puts the first row at offset 5, with 251 bytes
        // left for snprintf.
        while (szLine[n])
            n++;
        std::snprintf(szLine + n, sizeof szLine - n, " %s", szRow);
    }
    LogNote(szLine);
}
