#include "dos/keyboard.h"

#include "dos/console.h"
#include "dos/failure.h"

#include <windows.h>

namespace dos {

namespace {

// A key as DOS hands it over: its character in the OEM code page, or NUL
// and the scan code for a key without one (F1, the arrows). Shift, Ctrl and
// Alt alone are no key.
std::string key_of(const KEY_EVENT_RECORD& key) {
    switch (key.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return {};
    default:
        break;
    }
    wchar_t wide = key.uChar.UnicodeChar;
    if (wide == 0)
        return std::string{'\0', static_cast<char>(key.wVirtualScanCode & 0xff)};
    char byte = 0;
    BOOL lost = FALSE;
    if (WideCharToMultiByte(CP_OEMCP, 0, &wide, 1, &byte, 1, nullptr, &lost) != 1)
        return std::string(1, '?');
    return std::string(1, byte);
}

} // namespace

std::string HostKeyboard::poll() {
    show_console_output();
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode)) {
        DWORD waiting = 0;
        while (GetNumberOfConsoleInputEvents(in, &waiting) && waiting > 0) {
            INPUT_RECORD record{};
            DWORD n = 0;
            if (!ReadConsoleInputW(in, &record, 1, &n) || n == 0)
                break;
            if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown)
                continue;
            std::string key = key_of(record.Event.KeyEvent);
            if (!key.empty())
                return key;
        }
        // Nothing waiting: give the processor back for a moment before the
        // next poll, or until a key comes.
        WaitForSingleObject(in, 10);
        return {};
    }
    char key = 0;
    DWORD n = 0;
    if (ReadFile(in, &key, 1, &n, nullptr) && n == 1)
        return std::string(1, key);
    throw ProgramEnd{0}; // standard input has no byte left
}

} // namespace dos
