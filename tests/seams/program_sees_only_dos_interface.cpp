// Built as zebstrip's code is built: it reaches the DOS stand-in's interface
// and the BASIC runtime, and none of the host's side of the stand-in.  The
// build stops here when a private header leaks to the program.
#if !__has_include("dos/console.h") || !__has_include("dos/host_files.h")
#error "a program must find the DOS interface"
#endif
#if !__has_include("basic/strings.h") || !__has_include("basic/text_channels.h")
#error "a program must find the BASIC runtime"
#endif
#if __has_include("host_drive.h") || __has_include("dos/host_drive.h")
#error "a program can reach host_drive.h"
#endif
#if __has_include("host_errors.h") || __has_include("dos/host_errors.h")
#error "a program can reach host_errors.h"
#endif
#if __has_include("host_handle.h") || __has_include("dos/host_handle.h")
#error "a program can reach host_handle.h"
#endif
#if __has_include("terminal_mode.h") || __has_include("dos/terminal_mode.h")
#error "a program can reach terminal_mode.h"
#endif
#if __has_include("written_file_systems.h") || __has_include("dos/written_file_systems.h")
#error "a program can reach written_file_systems.h"
#endif
#if __has_include("host/host_file.h") || __has_include("host/ending_signals.h")
#error "a program can reach the host layer"
#endif
