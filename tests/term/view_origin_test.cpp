// The part of the 80 x 24 screen a smaller terminal shows, for the places the
// focus takes in diredit: the main window with its selected row or none, the
// exit dialog with each of its buttons, the icon, a focus wider than the
// view; from the screen's corner or from where the view last stood.
#include <gtest/gtest.h>

#include "term/view_origin.h"

namespace {

using win16::CellSpan;
using win16::ViewFocus;
using win16::term::ViewCorner;
using win16::term::ViewOrigin;

TEST(ViewOrigin, ShowsTheFocusAndAsMuchOfItsWindowAsFits) {
    const CellSpan main_window{0, 0, 80, 24};
    const CellSpan top_row{0, 2, 79, 1}; // rows of the list box, as wide as it
    const CellSpan row_19{0, 19, 79, 1};
    const CellSpan last_row{0, 23, 79, 1};
    const CellSpan dialog{17, 6, 46, 13}; // the exit dialog
    const CellSpan ok{21, 16, 10, 1};
    const CellSpan cancel{49, 16, 12, 1};
    const CellSpan icon{1, 19, 31, 5};
    const CellSpan none{};
    const struct {
        const char* name;
        int view_width;
        int view_height;
        ViewFocus where;
        ViewCorner from;
        ViewCorner corner;
    } cases[] = {
        {"a terminal of the screen's size", 80, 24, {main_window, last_row}, {0, 0}, {0, 0}},
        {"the top row selected", 60, 20, {main_window, top_row}, {0, 0}, {0, 0}},
        {"the last row that shows", 60, 20, {main_window, row_19}, {0, 0}, {0, 0}},
        {"End: the last row of the page", 60, 20, {main_window, last_row}, {0, 0}, {0, 4}},
        {"End on a 40 x 12", 40, 12, {main_window, last_row}, {0, 0}, {0, 12}},
        {"no row selected, first shown", 40, 12, {main_window, none}, {0, 0}, {0, 0}},
        {"no row selected: the view stays", 60, 20, {main_window, none}, {0, 4}, {0, 4}},
        {"a row selected above the view", 60, 20, {main_window, top_row}, {0, 4}, {0, 2}},
        {"a dialog that fits, no focus", 60, 20, {dialog, none}, {0, 0}, {3, 0}},
        {"a dialog that fits, its right button", 60, 20, {dialog, cancel}, {0, 0}, {3, 0}},
        {"a dialog that fits, from lower down", 60, 20, {dialog, ok}, {0, 4}, {3, 4}},
        {"a dialog too large, its left button", 40, 12, {dialog, ok}, {0, 0}, {17, 6}},
        {"a dialog too large, its right button", 40, 12, {dialog, cancel}, {0, 0}, {21, 6}},
        {"a dialog too large, from beyond its edge", 40, 12, {dialog, none}, {40, 0}, {23, 6}},
        {"the icon at the screen's bottom left", 60, 20, {icon, icon}, {0, 0}, {0, 4}},
        {"kept on the screen", 40, 12, {{70, 20, 30, 10}, {90, 28, 5, 1}}, {0, 0}, {40, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewCorner corner = ViewOrigin(c.where, c.from, c.view_width, c.view_height, 80, 24);
        EXPECT_EQ(corner.col, c.corner.col);
        EXPECT_EQ(corner.row, c.corner.row);
    }
}

} // namespace
