// The window tree and the handles of its windows.
#include "user/window_tree.h"

#include <algorithm>
#include <unordered_map>

#include "kernel/trace.h"

namespace win16 {

namespace {

// The map owns the windows; the lists and parent links hold handles only, so a stale one looks up
// as null instead of dangling.
struct WindowTree {
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> top_level; // z-order, bottom first
    HWND next_handle = 0x0100;
};

WindowTree& Tree() {
    static WindowTree tree;
    return tree;
}

// The count moves past each handle it gives (0x0100, then 0x0101). Zero is skipped because it
// stands for no window.
HWND NewHandle() {
    WindowTree& tree = Tree();
    while (tree.next_handle == 0 || tree.windows.count(tree.next_handle))
        ++tree.next_handle;
    return tree.next_handle++;
}

} // namespace

Window* LookupWindow(HWND hwnd) {
    if (hwnd == 0)
        return nullptr;
    auto& windows = Tree().windows;
    auto found = windows.find(hwnd);
    return found == windows.end() ? nullptr : found->second.get();
}

Window* WindowForCall(HWND hwnd, const char* call) {
    Window* w = LookupWindow(hwnd);
    if (!w)
        Trace("%s: 0x%04X is no window", call, hwnd);
    return w;
}

// Climbs the parent links; gives 0 when hwnd or a parent on the way up is not in the tree.
HWND TopLevelOf(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    while (w && w->parent)
        w = LookupWindow(w->parent);
    return w ? w->handle : 0;
}

// A window counts as inside itself.
bool IsInside(HWND hwnd, HWND ancestor) {
    for (Window* w = LookupWindow(hwnd); w; w = LookupWindow(w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

// Returns a copy, so a caller can add or remove windows while walking it; TopLevelWindows gives
// the live list, which changes under such a loop.
std::vector<HWND> ChildrenOf(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w ? w->children : std::vector<HWND>{};
}

const std::vector<HWND>& TopLevelWindows() {
    return Tree().top_level;
}

Window& AddWindow(std::unique_ptr<Window> window) {
    WindowTree& tree = Tree();
    // Taken before the move, which hands over the pointer and leaves the Window where it is.
    Window& w = *window;
    w.handle = NewHandle();
    tree.windows.emplace(w.handle, std::move(window));
    // A window whose parent handle is unknown joins neither list and is reached by handle alone.
    if (w.parent) {
        if (Window* p = LookupWindow(w.parent))
            p->children.push_back(w.handle);
    } else {
        tree.top_level.push_back(w.handle);
    }
    return w;
}

void RemoveWindow(HWND hwnd) {
    WindowTree& tree = Tree();
    Window* w = LookupWindow(hwnd);
    if (!w)
        return;
    if (Window* p = LookupWindow(w->parent))
        std::erase(p->children, hwnd);
    std::erase(tree.top_level, hwnd);
    // Comes last because it frees the Window that w points to.
    tree.windows.erase(hwnd);
}

void ResetWindowTree() {
    // Numbering restarts at 0x0100 too, so handles from before may name new windows.
    Tree() = WindowTree{};
}

} // namespace win16
