/*
 * Keeps the screen as one row-major vector, with the cell at (col, row) stored at row * width_ +
 * col. Resize sets the width, the height and the vector's length together, and the writers clip
 * against the first two before they index. Text and Fill store plain Text shapes, so a frame or
 * icon part must go through Put.
 */
#include "cell_grid.h"

#include <algorithm>

namespace win16 {

CellGrid::CellGrid(int width, int height) : width_(0), height_(0) {
    Resize(width, height);
}

// Old contents are dropped, not moved to the new layout; a negative size counts as 0.
void CellGrid::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{});
}

void CellGrid::Clear(CellRole role) {
    cells_.assign(cells_.size(), Cell{' ', role});
}

void CellGrid::Put(int col, int row, unsigned char ch, CellRole role, CellShape shape) {
    if (col < 0 || row < 0 || col >= width_ || row >= height_)
        return;
    cells_[static_cast<std::size_t>(row) * width_ + col] = Cell{ch, role, shape};
}

void CellGrid::Text(int col, int row, const std::string& cp1252, CellRole role, int max_width) {
    if (row < 0 || row >= height_)
        return;
    int count = static_cast<int>(cp1252.size());
    if (max_width >= 0 && count > max_width)
        count = max_width;
    // Clips both ends: on 80 columns, "Hello" at column -2 starts with its first 'l' in column 0,
    // and at column 78 only "He" is stored.
    int first = col < 0 ? -col : 0;
    int last = std::min(count, width_ - col);
    Cell* cells = &cells_[static_cast<std::size_t>(row) * width_];
    for (int i = first; i < last; ++i)
        cells[col + i] = Cell{static_cast<unsigned char>(cp1252[i]), role};
}

void CellGrid::Fill(int col, int row, int width, int height, unsigned char ch, CellRole role) {
    int left = std::max(col, 0);
    int right = std::min(col + width, width_);
    int top = std::max(row, 0);
    int bottom = std::min(row + height, height_);
    // An area wholly outside leaves left >= right or top >= bottom, so nothing is written.
    for (int r = top; r < bottom; ++r)
        for (int c = left; c < right; ++c)
            cells_[static_cast<std::size_t>(r) * width_ + c] = Cell{ch, role};
}

const Cell& CellGrid::At(int col, int row) const {
    // Static, so that the reference returned for a place outside stays valid.
    static const Cell kOutside{};
    if (col < 0 || row < 0 || col >= width_ || row >= height_)
        return kOutside;
    return cells_[static_cast<std::size_t>(row) * width_ + col];
}

std::string CellGrid::Dump() const {
    std::string out;
    // One byte more per row for the newline: 80 x 25 takes 2025.
    out.reserve(static_cast<std::size_t>(width_ + 1) * height_);
    for (int row = 0; row < height_; ++row) {
        for (int col = 0; col < width_; ++col) {
            // A control byte prints as a blank: a row is always one line of
            // exactly width_ bytes, whatever the texts hold.
            unsigned char ch = cells_[static_cast<std::size_t>(row) * width_ + col].ch;
            out.push_back(ch < 0x20 || ch == 0x7F ? ' ' : static_cast<char>(ch));
        }
        out.push_back('\n');
    }
    return out;
}

} // namespace win16
