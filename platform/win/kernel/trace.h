// WIN16_TRACE=1 in the environment makes the stand-in report, on standard
// error, the mistakes a program gets away with on the real platform: calls on
// handles that name nothing, locks of movable memory that do not balance, and
// messages the stand-in does not know.  Without it nothing is printed.
#ifndef WIN16_KERNEL_TRACE_H
#define WIN16_KERNEL_TRACE_H

namespace win16 {

bool TraceOn();

// One line "win16 trace: ..." when tracing is on.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace win16

#endif
