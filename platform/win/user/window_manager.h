// Creating windows and keeping their places when the screen changes size.
#ifndef WIN16_WINDOW_MANAGER_H
#define WIN16_WINDOW_MANAGER_H

#include <windows.h>

#include "user/window.h"

namespace win16 {

// Creates a window of a class with the rectangle given in screen cells.
HWND CreateWindowAt(const WindowClassEntry& cls, const char* text, DWORD style,
                    const CellRect& rect, HWND parent, HWND owner, WORD id, HINSTANCE instance);

// After a resize: maximized windows get the whole screen again and icons go
// to its bottom left.
void RelayoutMaximized();

} // namespace win16

#endif
