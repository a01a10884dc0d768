// A fresh start of USER for tests: every owner's state as at the start of a
// run.
#ifndef WIN16_RESET_USER_H
#define WIN16_RESET_USER_H

namespace win16 {

// Clears every window, class, message and request.
void ResetUser();

} // namespace win16

#endif
