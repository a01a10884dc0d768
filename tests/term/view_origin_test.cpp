// The part of the 80 x 24 screen a smaller terminal shows, for the places the
// focus takes in diredit: the main window with its selected row, the exit
// dialog with each of its buttons, the icon, and a focus wider than the view.
#include <gtest/gtest.h>

#include "term/view_origin.h"

namespace {

using win16::CellSpan;
using win16::ViewFocus;
using win16::term::ViewCorner;
using win16::term::ViewOrigin;

TEST(ViewOrigin, ShowsTheFocusAndAsMuchOfItsWindowAsFits) {
    const CellSpan main_window{0, 0, 80, 24};
    const CellSpan exit_dialog{17, 6, 46, 13};
    const struct {
        const char* name;
        int view_width;
        int view_height;
        ViewFocus where;
        ViewCorner corner;
    } cases[] = {
        {"a terminal of the screen's size", 80, 24, {main_window, {0, 23, 79, 1}}, {0, 0}},
        {"the top row selected", 60, 20, {main_window, {0, 2, 79, 1}}, {0, 0}},
        {"the last row that shows", 60, 20, {main_window, {0, 19, 79, 1}}, {0, 0}},
        {"End: the last row of the page", 60, 20, {main_window, {0, 23, 79, 1}}, {0, 4}},
        {"End on a 40 x 12", 40, 12, {main_window, {0, 23, 79, 1}}, {0, 12}},
        {"no focus in a window larger than the view", 40, 12, {main_window, {}}, {0, 0}},
        {"a dialog that fits, no focus", 60, 20, {exit_dialog, {}}, {3, 0}},
        {"a dialog that fits, its right button", 60, 20, {exit_dialog, {49, 16, 12, 1}}, {3, 0}},
        {"a dialog too large, its left button", 40, 12, {exit_dialog, {21, 16, 10, 1}}, {17, 6}},
        {"a dialog too large, its right button", 40, 12, {exit_dialog, {49, 16, 12, 1}}, {21, 6}},
        {"the icon at the screen's bottom left", 60, 20, {{1, 19, 31, 5}, {1, 19, 31, 5}}, {0, 4}},
        {"kept on the screen", 40, 12, {{70, 20, 30, 10}, {90, 28, 5, 1}}, {40, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewCorner corner = ViewOrigin(c.where, c.view_width, c.view_height, 80, 24);
        EXPECT_EQ(corner.col, c.corner.col);
        EXPECT_EQ(corner.row, c.corner.row);
    }
}

} // namespace
