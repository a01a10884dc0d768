// Built as a program on the stand-in is built: it reaches windows.h, and no
// header of the stand-in's own modules, by any path.  The build stops here
// when a library's internal headers leak to the programs that link it.
#if !__has_include(<windows.h>)
#error "a program must find windows.h"
#endif
#if __has_include("user/user_state.h")
#error "a program can reach user/user_state.h"
#endif
#if __has_include("user/window.h")
#error "a program can reach user/window.h"
#endif
#if __has_include("user_state.h")
#error "a program can reach user_state.h"
#endif
#if __has_include("kernel/test_hooks.h")
#error "a program can reach kernel/test_hooks.h"
#endif
#if __has_include("kernel/kernel_faults.h")
#error "a program can reach kernel/kernel_faults.h"
#endif
#if __has_include("screen/backend.h")
#error "a program can reach screen/backend.h"
#endif
#if __has_include("screen/cell_grid.h")
#error "a program can reach screen/cell_grid.h"
#endif
#if __has_include("backend.h")
#error "a program can reach backend.h"
#endif
#if __has_include("headless/event_script.h")
#error "a program can reach headless/event_script.h"
#endif
#if __has_include("term/terminal_backend.h")
#error "a program can reach term/terminal_backend.h"
#endif
#if __has_include("cp1252.h")
#error "a program can reach cp1252.h"
#endif
#if __has_include("entry/display_choice.h")
#error "a program can reach entry/display_choice.h"
#endif

#include <windows.h>

int PASCAL SeamProbeUsesTheInterface() {
    return lstrlen("windows.h");
}
#if __has_include("host/host_file.h") || __has_include("host/ending_signals.h")
#error "a program can reach the host layer"
#endif
