// The terminal's size changes (SIGWINCH) as a descriptor that becomes readable,
// so that the wait for input can wait for both.
#ifndef WIN16_TERM_RESIZE_SIGNAL_H
#define WIN16_TERM_RESIZE_SIGNAL_H

namespace win16::term {

// Installs the handler (once; before curses starts, which then keeps it) and
// returns the descriptor to wait on, or -1 when no pipe could be made.
int ArmResizeSignal();

// True, once, after the size changed; empties the descriptor.
bool TakeResize();

} // namespace win16::term

#endif
