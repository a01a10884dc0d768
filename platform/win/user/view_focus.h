// Where the user works now, for a display that shows only part of the screen
// (a terminal smaller than the least screen): what must show, and the window
// or menu it belongs to.
#ifndef WIN16_VIEW_FOCUS_H
#define WIN16_VIEW_FOCUS_H

#include "screen/backend.h"

namespace win16 {

// The dropped system menu, with the window it drops from, and its
// highlighted item (the whole menu while none is); the menu bar's item
// while F10 works it; else the active window (a modal box, the main window
// or its icon) and the control its keys act on, a list box by its selected
// row (none while no row is selected).
ViewFocus WhereTheUserWorks();

} // namespace win16

#endif
