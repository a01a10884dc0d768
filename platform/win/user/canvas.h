// Writing into the cell grid cut to a rectangle, as every window paints, and
// leaving alone the cells of windows above the one that paints.
#ifndef WIN16_CANVAS_H
#define WIN16_CANVAS_H

#include <string>
#include <vector>

#include "screen/cell_grid.h"
#include "user/window.h"

namespace win16 {

class Canvas {
  public:
    Canvas(CellGrid& grid, const CellRect& clip, std::vector<CellRect> covered = {})
        : grid_(grid), clip_(clip), covered_(std::move(covered)) {}
    void Put(int col, int row, unsigned char ch, CellRole role, CellShape shape = CellShape::Text);
    void Text(int col, int row, const std::string& s, CellRole role);
    void Fill(const CellRect& r, unsigned char ch, CellRole role);
    // The same grid, cut further to a rectangle.
    Canvas Inside(const CellRect& r) const { return Canvas(grid_, Cut(r), covered_); }

  private:
    CellRect Cut(const CellRect& r) const;
    bool Covered(int col, int row) const;
    // Whether a covered rectangle meets the cut rectangle, which then goes
    // cell by cell.
    bool MeetsCovered(const CellRect& cut) const;
    CellGrid& grid_;
    CellRect clip_;
    std::vector<CellRect> covered_;
};

// A label with its mnemonic letter marked.
void Label(Canvas& canvas, int col, int row, const std::string& text, CellRole role,
           CellRole hot_role);

} // namespace win16

#endif
