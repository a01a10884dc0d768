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
// screen_width x screen_height, starting from where the view stood when the
// same window or menu was last shown (the screen's corner for one not shown
// before).  On each axis the view moves just far enough to take in the whole
// area, or into the area when it does not fit; then just far enough to take
// in the focus, or to the focus's edge when the focus does not fit either;
// and it stays on the screen.
ViewCorner ViewOrigin(const ViewFocus& where, ViewCorner from, int view_width, int view_height,
                      int screen_width, int screen_height);

} // namespace win16::term

#endif
