#ifndef HOST_START_UP_H
#define HOST_START_UP_H

namespace host {

// The first thing a program's entry does. Standard input, output and error
// that were not open are opened on the null device, so that no file the
// program opens later takes their place and receives what is meant for the
// screen. A write over the file-size limit becomes a failed write like any
// other, which the program reports, instead of a signal that kills it.
void tidy_start_up() noexcept;

} // namespace host

#endif
