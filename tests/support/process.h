// Runs a program as a test's child, without a shell: arguments, environment,
// working directory and standard handles are given as they are, so names with
// blanks or quotes reach the program unchanged.  Children that run code of the
// test itself (a fork without an exec) start here too.
#ifndef TESTS_SUPPORT_PROCESS_H
#define TESTS_SUPPORT_PROCESS_H

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace support {

// Where one of the child's standard handles goes.
enum class Handle {
    Capture, // standard input: the given bytes; output: collected into the result
    Null,    // /dev/null
    Closed,  // not open at all
    Inherit, // the test's own
};

struct Command {
    std::string program;           // a path, or a bare name looked for on PATH
    std::vector<std::string> args; // after argv[0]
    std::vector<std::pair<std::string, std::string>> environment; // set over the test's own
    std::vector<std::string> unset;                               // removed from it
    std::filesystem::path working_directory;                      // empty: the test's own
    int working_directory_fd = -1; // a directory by descriptor, also a removed one
    std::string input;             // standard input's bytes when it is Capture
    Handle in = Handle::Capture;
    Handle out = Handle::Capture;
    Handle err = Handle::Capture;
    int in_fd = -1;               // standard input on this descriptor instead
    int out_fd = -1;              // standard output on this descriptor instead
    int err_fd = -1;              // standard error on this descriptor instead
    bool default_sigpipe = false; // SIGPIPE as a shell leaves it, whatever the test ignores
    // Soft resource limits the child starts with (RLIMIT_CORE 0: no core
    // file on the drive; RLIMIT_FSIZE: writes past a size fail).
    std::vector<std::pair<int, rlim_t>> soft_limits;
    std::optional<mode_t> umask; // the child's file mode mask
};

struct Finished {
    int status = -1;     // exit status, or 128 + the signal that ended the child
    bool exited = false; // ended by exit, not by a signal
    int raw = 0;         // as waitpid reported it
    std::string out;
    std::string err;
};

// Runs the command to its end; throws when it cannot be started.  A child that hangs is killed
// after two minutes, so that the test fails instead of waiting forever; no result depends on how
// long a run takes.
Finished Run(const Command& command);

// Starts the command and leaves it running; its output goes to given
// descriptors, /dev/null or the test's own (Capture is for Run alone).
pid_t Start(const Command& command);

// Waits for a child with the same bound.
Finished Wait(pid_t pid);

// A child on a pseudo-terminal of its own, as its controlling terminal and
// standard input, output and error.
struct PtyChild {
    int master = -1;
    pid_t pid = -1;
};

// Starts the command on a new pseudo-terminal; its standard handles are the
// terminal whatever the command says.
PtyChild StartOnPty(const Command& command);

// Forks a child that runs body (the test's own code) and exits with what it
// returns; on a new pseudo-terminal when asked.
pid_t Fork(const std::function<int()>& body);
PtyChild ForkOnPty(const std::function<int()>& body);

} // namespace support

#endif
