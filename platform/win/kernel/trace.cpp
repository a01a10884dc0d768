#include "kernel/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win16 {

// Read at every report, which only a mistake reaches, so that a test can
// switch tracing on and off.
bool TraceOn() {
    const char* value = std::getenv("WIN16_TRACE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void Trace(const char* format, ...) {
    if (!TraceOn())
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "win16 trace: %s\n", line);
}

} // namespace win16
