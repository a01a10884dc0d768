// The kept cells, one entry for each window up that keeps them.
#include "user/saved_bits.h"

#include <algorithm>

#include "user/screen_grid.h"

namespace win16 {

namespace {

// Once `holds` turns false it stays so for this entry; only a new SaveBitsUnder makes a fresh one.
struct SavedCells {
    HWND hwnd = 0;
    CellRect rect;
    bool holds = true;
    std::vector<Cell> cells; // row by row
};

// Holds at most one entry for each window, since SaveBitsUnder drops the old one before adding
// another.
std::vector<SavedCells>& Saved() {
    static std::vector<SavedCells> saved;
    return saved;
}

bool SameCells(const CellRect& a, const CellRect& b) {
    return a.col == b.col && a.row == b.row && a.width == b.width && a.height == b.height;
}

// Rectangles that only touch do not meet: with columns 0 to 9 and a neighbour starting at column
// 10, the test 10 < 0 + 10 fails.
bool Meet(const CellRect& a, const CellRect& b) {
    return a.col < b.col + b.width && b.col < a.col + a.width && a.row < b.row + b.height &&
           b.row < a.row + a.height;
}

bool Contains(const std::vector<CellRect>& rects, int col, int row) {
    return std::any_of(rects.begin(), rects.end(),
                       [&](const CellRect& r) { return r.Contains(col, row); });
}

} // namespace

bool SavesBits(const Window& w) {
    return w.cls && w.cls->saves_bits && !w.parent;
}

void SaveBitsUnder(const Window& w) {
    // Dropped even when the new rectangle turns out not to be kept, so no outdated entry is left
    // to restore.
    ForgetSavedBits(w.handle);
    const CellGrid& grid = ScreenGrid();
    // Only a rectangle wholly on the screen is kept.
    if (w.rect.width <= 0 || w.rect.height <= 0 || w.rect.col < 0 || w.rect.row < 0 ||
        w.rect.col + w.rect.width > grid.Width() || w.rect.row + w.rect.height > grid.Height())
        return;
    SavedCells saved;
    saved.hwnd = w.handle;
    saved.rect = w.rect;
    saved.cells.reserve(static_cast<std::size_t>(w.rect.width * w.rect.height));
    for (int row = w.rect.row; row < w.rect.row + w.rect.height; ++row)
        for (int col = w.rect.col; col < w.rect.col + w.rect.width; ++col)
            saved.cells.push_back(grid.At(col, row));
    Saved().push_back(std::move(saved));
}

// The covering window is recognised by its exact rectangle, not by overlap; entries with the same
// rectangle all stop holding.
void NoteDrawnUnder(const CellRect& covering) {
    for (SavedCells& s : Saved())
        if (SameCells(s.rect, covering))
            s.holds = false;
}

void NoteCellsChanged(const CellRect& cells) {
    for (SavedCells& s : Saved())
        if (Meet(s.rect, cells))
            s.holds = false;
}

// The entries themselves stay until they are restored or forgotten.
void ForgetAllSavedBits() {
    for (SavedCells& s : Saved())
        s.holds = false;
}

bool RestoreSavedBits(const Window& w, const std::vector<CellRect>& above) {
    auto& saved = Saved();
    auto at = std::find_if(saved.begin(), saved.end(),
                           [&](const SavedCells& s) { return s.hwnd == w.handle; });
    if (at == saved.end())
        return false;
    // Taken out of the list before the checks, so the entry is used up even when the restore is
    // refused.
    SavedCells s = std::move(*at);
    saved.erase(at);
    CellGrid& grid = ScreenGrid();
    // The window may have moved or the grid shrunk since the save. Negative origins need no check,
    // as SaveBitsUnder never keeps them.
    if (!s.holds || !SameCells(s.rect, w.rect) || s.rect.col + s.rect.width > grid.Width() ||
        s.rect.row + s.rect.height > grid.Height())
        return false;
    std::size_t i = 0;
    // The loops run in the order of the save, and `i` advances over covered cells too: in a
    // rectangle 10 wide, the fourth cell of the second row is index 13.
    for (int row = s.rect.row; row < s.rect.row + s.rect.height; ++row)
        for (int col = s.rect.col; col < s.rect.col + s.rect.width; ++col, ++i)
            if (!Contains(above, col, row))
                grid.Put(col, row, s.cells[i].ch, s.cells[i].role, s.cells[i].shape);
    // What was restored is the desktop or windows below: cells kept by a
    // window above this one that lay over these are still good.
    return true;
}

void ForgetSavedBits(HWND hwnd) {
    std::erase_if(Saved(), [&](const SavedCells& s) { return s.hwnd == hwnd; });
}

} // namespace win16
