/*
 * Holds the one UserState of the program and answers questions about it by handle. Calls reach it
 * through User(), which puts the built-in classes in before handing it out. Windows are found by
 * handle in the map, and the walks up the family follow parent handles until a lookup gives null.
 */
#include "user/user_state.h"

#include <cctype>

#include "kernel/trace.h"
#include "screen/backend.h"
#include "user/builtin_classes.h"

namespace win16 {

namespace {
UserState& Fresh() {
    static UserState state;
    return state;
}

void RegisterBuiltInClasses() {
    // Takes the state from Fresh(): User() calls this while the class list is empty and would
    // recurse without end.
    UserState& state = Fresh();
    for (WindowClassEntry (*make)() : kBuiltInClasses)
        state.classes.push_back(make());
}
} // namespace

UserState& User() {
    UserState& state = Fresh();
    if (state.classes.empty())
        RegisterBuiltInClasses();
    return state;
}

void ResetUser() {
    UserState& state = Fresh();
    // Frees every Window and class entry, so pointers obtained earlier dangle.
    state = UserState{};
    RegisterBuiltInClasses();
}

const WindowClassEntry* FindClass(const char* name) {
    for (const WindowClassEntry& cls : User().classes)
        if (SameName(cls.name.c_str(), name))
            return &cls;
    return nullptr;
}

Window* LookupWindow(HWND hwnd) {
    if (hwnd == 0)
        return nullptr;
    auto& windows = User().windows;
    auto found = windows.find(hwnd);
    return found == windows.end() ? nullptr : found->second.get();
}

Window* WindowForCall(HWND hwnd, const char* call) {
    Window* w = LookupWindow(hwnd);
    if (!w)
        Trace("%s: 0x%04X is no window", call, hwnd);
    return w;
}

HWND TopLevelOf(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    // A parent handle that names no window ends the walk with 0.
    while (w && w->parent)
        w = LookupWindow(w->parent);
    return w ? w->handle : 0;
}

bool IsInside(HWND hwnd, HWND ancestor) {
    // A window counts as inside itself; a parent of 0 ends the walk.
    for (Window* w = LookupWindow(hwnd); w; w = LookupWindow(w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

HWND ActiveWindow() {
    UserState& state = User();
    // The innermost modal window is returned without a look at its visibility.
    if (!state.modal.empty())
        return state.modal.back();
    for (auto it = state.top_level.rbegin(); it != state.top_level.rend(); ++it) {
        Window* w = LookupWindow(*it);
        if (w && w->visible && !w->destroying)
            return w->handle;
    }
    return 0;
}

int ScreenWidth() {
    Backend* backend = CurrentBackend();
    return backend ? backend->Width() : 80;
}

int ScreenHeight() {
    Backend* backend = CurrentBackend();
    return backend ? backend->Height() : 25;
}

std::string StripMnemonic(const std::string& text, int* hot) {
    std::string out;
    if (hot)
        *hot = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "A && &B" gives "A & B" with hot 4: a doubled mark stays as one, and a lone mark at the
        // end is kept.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && hot && *hot < 0)
                *hot = static_cast<int>(out.size());
        }
        out.push_back(text[i]);
    }
    return out;
}

UINT DialogCodeOf(HWND hwnd, WPARAM key) {
    return static_cast<UINT>(static_cast<std::int32_t>(SendMessage(hwnd, WM_GETDLGCODE, key, 0)));
}

char MnemonicOf(const std::string& text) {
    int hot;
    std::string plain = StripMnemonic(text, &hot);
    if (hot < 0)
        return 0;
    // The unsigned char cast keeps tolower defined for characters above 127.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(plain[hot])));
}

} // namespace win16
