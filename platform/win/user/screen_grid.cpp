// The screen's cell grid and its desktop.
#include "user/screen_grid.h"

#include "screen/backend.h"

namespace win16 {

namespace {

struct ScreenState {
    CellGrid grid;
    // Starts true, so a fresh state asks for the desktop to be cleared.
    bool desktop_dirty = true;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

} // namespace

CellGrid& ScreenGrid() {
    return State().grid;
}

// The back end is asked on each call, so nothing here goes stale when it changes.
int ScreenWidth() {
    Backend* backend = CurrentBackend();
    return backend ? backend->Width() : 80;
}

int ScreenHeight() {
    Backend* backend = CurrentBackend();
    return backend ? backend->Height() : 25;
}

void MarkDesktopDirty() {
    State().desktop_dirty = true;
}

bool DesktopDirty() {
    return State().desktop_dirty;
}

void DesktopCleared() {
    State().desktop_dirty = false;
}

void ResetScreenGrid() {
    // Assigned in place: references handed out by ScreenGrid stay valid and see the empty grid.
    State() = ScreenState{};
}

} // namespace win16
