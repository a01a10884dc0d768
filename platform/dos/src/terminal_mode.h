#ifndef DOS_TERMINAL_MODE_H
#define DOS_TERMINAL_MODE_H

namespace dos {

// Puts the terminal on standard input into raw, non-blocking mode; the
// saved mode comes back at exit and on a break signal.
void enter_raw_keyboard();
// Restores the saved terminal mode; safe to call from a signal handler.
void restore_keyboard() noexcept;

// For a stop (Ctrl-Z): the saved mode comes back for the shell, and the raw
// mode is taken again when the program is continued. Safe to call from a
// signal handler; nothing happens when the keyboard is not raw.
void suspend_keyboard() noexcept;
void resume_keyboard() noexcept;

} // namespace dos

#endif
