#include "user/reset_user.h"

#include "user/class_table.h"
#include "user/focus.h"
#include "user/menu_bar.h"
#include "user/message_queue.h"
#include "user/screen_grid.h"
#include "user/window_tree.h"

namespace win16 {

// The windows go before the classes they point to.
void ResetUser() {
    ResetWindowTree();
    ResetFocus();
    ResetMessageQueue();
    ResetScreenGrid();
    ResetMenuBar();
    ResetClassTable();
}

} // namespace win16
