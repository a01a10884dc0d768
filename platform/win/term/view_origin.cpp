#include "view_origin.h"

#include <algorithm>

namespace win16::term {

namespace {

// One axis: the first cell shown of a screen `screen` cells long through a
// view `view` cells long, from `origin`, for an area and a focus from `start`
// for `length` (a focus of no length leaves it to the area).
int Origin(int origin, int area_start, int area_length, int focus_start, int focus_length, int view,
           int screen) {
    if (area_length <= view)
        origin = std::clamp(origin, area_start + area_length - view, area_start);
    else
        origin = std::clamp(origin, area_start, area_start + area_length - view);
    if (focus_length > view)
        origin = focus_start;
    else if (focus_length > 0)
        origin = std::clamp(origin, focus_start + focus_length - view, focus_start);
    return std::clamp(origin, 0, std::max(screen - view, 0));
}

} // namespace

ViewCorner ViewOrigin(const ViewFocus& where, ViewCorner from, int view_width, int view_height,
                      int screen_width, int screen_height) {
    return ViewCorner{Origin(from.col, where.area.col, where.area.width, where.focus.col,
                             where.focus.width, view_width, screen_width),
                      Origin(from.row, where.area.row, where.area.height, where.focus.row,
                             where.focus.height, view_height, screen_height)};
}

} // namespace win16::term
