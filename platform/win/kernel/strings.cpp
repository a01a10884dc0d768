// String lengths.
#include <windows.h>

#include <cstring>

// Counts the bytes before the terminating zero; null counts as empty.
int FAR PASCAL lstrlen(LPCSTR lpString) {
    return lpString == nullptr ? 0 : static_cast<int>(std::strlen(lpString));
}
