// The class table and RegisterClass.
#include "user/class_table.h"

#include <cstdint>
#include <deque>

#include "user/builtin_classes.h"

namespace win16 {

namespace {

// A deque, so that a window's pointer to its class stays good while classes
// are added.
std::deque<WindowClassEntry>& Table() {
    static std::deque<WindowClassEntry> classes;
    if (classes.empty())
        for (WindowClassEntry (*make)() : kBuiltInClasses)
            classes.push_back(make());
    return classes;
}

} // namespace

const WindowClassEntry* FindClass(const char* name) {
    for (const WindowClassEntry& cls : Table())
        if (SameName(cls.name.c_str(), name))
            return &cls;
    return nullptr;
}

void ResetClassTable() {
    Table().clear();
    Table();
}

} // namespace win16

using namespace win16;

BOOL FAR PASCAL RegisterClass(const WNDCLASS FAR* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpszClassName || !lpWndClass->lpfnWndProc)
        return FALSE;
    if (FindClass(lpWndClass->lpszClassName))
        return FALSE; // Windows refuses a second class of the same name
    WindowClassEntry cls;
    cls.name = lpWndClass->lpszClassName;
    cls.proc = lpWndClass->lpfnWndProc;
    cls.instance = lpWndClass->hInstance;
    cls.icon = lpWndClass->hIcon;
    cls.saves_bits = (lpWndClass->style & CS_SAVEBITS) != 0;
    if (lpWndClass->lpszMenuName &&
        reinterpret_cast<std::uintptr_t>(lpWndClass->lpszMenuName) > 0xFFFF)
        cls.menu_name = lpWndClass->lpszMenuName;
    Table().push_back(cls);
    return TRUE;
}
