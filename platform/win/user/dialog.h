// The modal loop of dialogs, for DialogBox and for MessageBox, which builds
// its template at run time.
#ifndef WIN16_DIALOG_H
#define WIN16_DIALOG_H

#include <windows.h>

#include "user/resource_table.h"

namespace win16 {

enum class PendingQuit {
    EndsDialog, // the loop ends and the quit request stays for the loop outside
    Waits,      // the dialog stays until it is closed (message boxes)
};

// Creates the dialog of the template and its controls over the owner, runs
// it until EndDialog (or a pending quit, when it ends the dialog) and gives
// the result; -1 when the dialog could not be made.
int RunModalDialog(const DialogResource& tmpl, HINSTANCE instance, HWND owner, DIALOGPROC proc,
                   PendingQuit on_quit);

} // namespace win16

#endif
