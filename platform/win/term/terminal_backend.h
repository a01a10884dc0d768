// The back end for a real terminal, on curses (wide-character build).
#ifndef WIN16_TERM_TERMINAL_BACKEND_H
#define WIN16_TERM_TERMINAL_BACKEND_H

#include <cstdio>
#include <memory>
#include <string>

#include "screen/backend.h"

namespace win16::term {

// The smallest screen the stand-in lays out; a smaller terminal shows the
// part of it around the focus, with a notice of its size in its top row.
constexpr int kMinimumWidth = 80;
constexpr int kMinimumHeight = 24; // caption, menu bar and the 22 rows of a page

struct TerminalOptions {
    std::FILE* out = stdout;
    std::FILE* in = stdin;
    const char* term_type = nullptr; // nullptr: $TERM
    bool install_signal_handlers = true;
};

// Starts curses on the given streams.  Returns nullptr when the terminal
// cannot be driven (unknown or missing TERM, no cursor addressing), with the
// reason in `problem` ("the terminal \"dumb\" cannot be used: ..."), or on
// stderr when `problem` is nullptr.
std::unique_ptr<Backend> StartTerminalBackend(const TerminalOptions& options,
                                              std::string* problem = nullptr);

} // namespace win16::term

namespace win16 {
// The terminal of standard input and output, as a program's entry starts it.
std::unique_ptr<Backend> MakeTerminalBackend(std::string* problem = nullptr);
} // namespace win16

#endif
