// The one line on standard error of a break or a fault that ends the
// program, built the same way on every host.
#ifndef DOS_BREAK_LINE_H
#define DOS_BREAK_LINE_H

namespace dos {

// The lines kept by tell_breaks_first, then "<prefix>ended by <what> in
// <statement> (<name>)<after>" (after left off unless say_after), where
// tell_breaks gave a prefix. Nothing but copies and writes, so that a
// signal handler or a console event's thread may call it.
void say_ending(const char* what, const char* name, bool say_after) noexcept;

} // namespace dos

#endif
