// Which part of the screen a terminal smaller than it shows: the focus
// always, and around it as much of its window or menu as fits.
#ifndef WIN16_TERM_VIEW_ORIGIN_H
#define WIN16_TERM_VIEW_ORIGIN_H

#include "screen/backend.h"

namespace win16::term {

// The screen's cell in the terminal's top-left corner.
struct ViewCorner {
    int col = 0;
    int row = 0;
    bool operator==(const ViewCorner&) const = default;
};

// For a terminal of view_width x view_height cells showing a screen of
// screen_width x screen_height.  The corner depends only on where the focus
// is, not on where the view was, so the same state always shows the same way:
// on each axis the view starts at the screen's edge, moves just far enough to
// take in the whole area (or starts at the area's edge when the area does not
// fit), then just far enough to take in the focus (or starts at the focus's
// edge when the focus does not fit either), and stays on the screen.
ViewCorner ViewOrigin(const ViewFocus& where, int view_width, int view_height, int screen_width,
                      int screen_height);

} // namespace win16::term

#endif
