// Writing into the cell grid cut to a rectangle, as every window paints.
#ifndef WIN16_CANVAS_H
#define WIN16_CANVAS_H

#include <string>

#include "screen/cell_grid.h"
#include "user/window.h"

namespace win16 {

class Canvas {
  public:
    Canvas(CellGrid& grid, const CellRect& clip) : grid_(grid), clip_(clip) {}
    void put(int col, int row, unsigned char ch, CellRole role, CellShape shape = CellShape::Text);
    void text(int col, int row, const std::string& s, CellRole role);
    void fill(const CellRect& r, unsigned char ch, CellRole role);
    // The same grid, cut further to a rectangle.
    Canvas inside(const CellRect& r) const { return Canvas(grid_, Cut(r)); }

  private:
    CellRect Cut(const CellRect& r) const;
    CellGrid& grid_;
    CellRect clip_;
};

// A label with its mnemonic letter marked.
void Label(Canvas& canvas, int col, int row, const std::string& text, CellRole role,
           CellRole hot_role);

} // namespace win16

#endif
