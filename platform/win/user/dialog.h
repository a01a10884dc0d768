// The modal loop of dialogs, for DialogBox and for MessageBox, which builds
// its template at run time.
#ifndef WIN16_DIALOG_H
#define WIN16_DIALOG_H

#include <windows.h>

#include "user/resource_table.h"
#include "user/window.h"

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

// A rectangle of the size, cut to the screen, centred over the owner (the
// screen when there is none) and kept on the screen.
CellRect CentredOver(HWND owner, int width, int height);

// What a control says it wants of the dialog manager (WM_GETDLGCODE), asked
// for a key or for none.
UINT DialogCodeOf(HWND hwnd, WPARAM key = 0);

} // namespace win16

#endif
