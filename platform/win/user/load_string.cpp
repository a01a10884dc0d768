// String resources: LoadString copies a string of the string table.
#include <windows.h>

#include <cstring>

#include "user/resource_table.h"

int FAR PASCAL LoadString(HINSTANCE, WORD wID, LPSTR lpBuffer, int nBufferMax) {
    if (lpBuffer == nullptr || nBufferMax <= 0)
        return 0;
    const win16::StringResource* string = win16::FindStringResource(wID);
    const char* text = string == nullptr ? "" : string->text;
    // The text is cut to the buffer, leaving room for the terminating NUL.
    std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(nBufferMax - 1))
        length = static_cast<std::size_t>(nBufferMax - 1);
    std::memcpy(lpBuffer, text, length);
    lpBuffer[length] = '\0';
    return static_cast<int>(length);
}
