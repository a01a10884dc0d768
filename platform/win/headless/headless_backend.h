// The scripted back end: input events from a script, one a line, and the
// screen printed as text when the script asks for it.
#ifndef WIN16_HEADLESS_BACKEND_H
#define WIN16_HEADLESS_BACKEND_H

#include <iosfwd>
#include <memory>

#include "screen/backend.h"

namespace win16 {

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height); // reads standard input
// The same back end on given streams (tests): events from input, printed
// screens on output, complaints about unreadable lines on errors.
std::unique_ptr<Backend> MakeHeadlessBackend(std::istream& input, std::ostream& output,
                                             std::ostream& errors, int width, int height);

} // namespace win16

#endif
