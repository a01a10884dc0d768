/*
 * Starts children by two routes: posix_spawn for commands and fork for code of the test itself.
 * For a command the standard handles are queued as file actions first, then Spawn adds the
 * directory and signal settings, builds the argument and environment arrays and starts the child.
 * Run gives the child memory files for its output and reads them only after Wait has reaped it, so
 * there is no pipe that could fill up and block the child. The other starters return a pid that
 * the caller passes to Wait.
 */
#include "process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace support {

namespace {

// posix_spawn's attribute and file action objects, destroyed on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    // Gathered here and applied once in Spawn, because posix_spawnattr_setflags replaces the whole
    // set instead of adding to it.
    short flags = 0;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// An anonymous file, closed with the object: standard input's bytes, or
// collected output, without a name on any file system.
class MemoryFile {
  public:
    // Close-on-exec keeps this descriptor out of the program; the copy that dup2 puts on a
    // standard handle does not carry the flag and stays open.
    MemoryFile() : fd_(memfd_create("test-support", MFD_CLOEXEC)) {
        if (fd_ < 0)
            throw std::runtime_error(std::string("memfd_create: ") + std::strerror(errno));
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fd() const { return fd_; }
    void Fill(const std::string& bytes) const {
        // write may take fewer bytes than asked, so each turn goes on from where the last one
        // stopped.
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                throw std::runtime_error("cannot fill a memory file");
            done += static_cast<std::size_t>(n);
        }
        // The child's copy shares this file offset. Without the rewind it would start at the end
        // and read nothing.
        lseek(fd_, 0, SEEK_SET);
    }
    std::string Contents() const {
        std::string bytes;
        char buffer[65536];
        ssize_t n;
        // pread takes its own position, so the shared offset, which the child's writes have moved,
        // does not matter.
        for (off_t at = 0; (n = pread(fd_, buffer, sizeof buffer, at)) > 0; at += n)
            bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    }

  private:
    int fd_;
};

// The test's environment with the command's changes.
std::vector<std::string> EnvironmentOf(const Command& command) {
    std::vector<std::string> env;
    // The '=' must follow the name directly: "PATH" matches "PATH=/bin" but not "PATHS=x". The
    // size test comes first and keeps the index in range.
    auto named = [](const std::string& entry, const std::string& name) {
        return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
               entry[name.size()] == '=';
    };
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool drop = false;
        for (const auto& name : command.unset)
            drop = drop || named(entry, name);
        // Names about to be set are dropped too, so the program sees one entry for each. A name
        // both unset and set ends up set, since the settings are appended afterwards.
        for (const auto& [name, value] : command.environment)
            drop = drop || named(entry, name);
        if (!drop)
            env.push_back(entry);
    }
    // A name given twice takes its last value.
    for (const auto& setting : command.environment) {
        std::erase_if(env, [&](const std::string& entry) { return named(entry, setting.first); });
        env.push_back(setting.first + "=" + setting.second);
    }
    return env;
}

// The pointers lead into the strings' own buffers, so the vector must outlive them and stay
// unchanged until the spawn is done. The null at the end is how exec finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// One standard handle: a descriptor to put there, or /dev/null, or none.
void PlaceHandle(SpawnSetup& setup, int target, Handle how, int fd) {
    switch (how) {
    case Handle::Capture:
        posix_spawn_file_actions_adddup2(&setup.actions, fd, target);
        break;
    case Handle::Null:
        // Opened for reading and writing, so the same action serves input and output.
        posix_spawn_file_actions_addopen(&setup.actions, target, "/dev/null", O_RDWR, 0);
        break;
    case Handle::Closed:
        posix_spawn_file_actions_addclose(&setup.actions, target);
        break;
    case Handle::Inherit:
        break;
    }
}

// What every start shares: the directory, the signals, the process state
// the child inherits, then the spawn itself.
pid_t Spawn(const Command& command, SpawnSetup& setup) {
    // File actions run in the order they were added, before the exec. A relative program path with
    // a slash is therefore looked up in the new directory, and the descriptor below has the last
    // word when both are given.
    if (!command.working_directory.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, command.working_directory.c_str());
    if (command.working_directory_fd >= 0)
        posix_spawn_file_actions_addfchdir_np(&setup.actions, command.working_directory_fd);
    // An ignored signal stays ignored across exec, so a test that ignores SIGPIPE would otherwise
    // pass that on to the program.
    if (command.default_sigpipe) {
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&setup.attr, &defaults);
        setup.flags |= POSIX_SPAWN_SETSIGDEF;
    }
    posix_spawnattr_setflags(&setup.attr, setup.flags);

    std::vector<std::string> argv_strings{command.program};
    argv_strings.insert(argv_strings.end(), command.args.begin(), command.args.end());
    std::vector<std::string> env_strings = EnvironmentOf(command);
    std::vector<char*> argv = Pointers(argv_strings);
    std::vector<char*> envp = Pointers(env_strings);

    // Limits and the mask are inherited; they are the test's own again right
    // after the start.  Only soft limits are lowered, so that the test can
    // raise them back.
    std::vector<std::pair<int, rlimit>> saved;
    for (const auto& [resource, value] : command.soft_limits) {
        rlimit old{};
        getrlimit(resource, &old);
        saved.emplace_back(resource, old);
        // A soft limit above the hard one is refused, so the value is capped: 100 asked under a
        // hard limit of 50 becomes 50. The hard limit is kept as it was.
        rlimit lowered{std::min(value, old.rlim_max), old.rlim_max};
        setrlimit(resource, &lowered);
    }
    mode_t mask = command.umask ? ::umask(*command.umask) : 0;
    pid_t pid = -1;
    auto spawn = command.program.find('/') == std::string::npos ? posix_spawnp : posix_spawn;
    int failed =
        spawn(&pid, command.program.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
    // The mask and limits go back before the failure check, so that a failed start does not leave
    // the test with the child's settings.
    if (command.umask)
        ::umask(mask);
    for (const auto& [resource, old] : saved)
        setrlimit(resource, &old);
    // posix_spawn returns the error number itself, hence no errno here.
    if (failed != 0)
        throw std::runtime_error("cannot start " + command.program + ": " + std::strerror(failed));
    return pid;
}

Finished Decode(int raw) {
    Finished f;
    f.raw = raw;
    f.exited = WIFEXITED(raw);
    // An exit with 7 gives 7; an end by SIGTERM, signal 15, gives 143, as a shell reports it.
    f.status = f.exited ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return f;
}

// The three standard handles: a given descriptor, else what the command
// says, the bytes and collected output in the memory files.
void PlaceStandardHandles(SpawnSetup& setup, const Command& command, const MemoryFile& input,
                          int out, int err) {
    if (command.in == Handle::Capture && command.in_fd < 0)
        input.Fill(command.input);
    // A given descriptor wins over the Handle value and is placed the way a captured one is; the
    // memory file is the fallback.
    PlaceHandle(setup, 0, command.in_fd >= 0 ? Handle::Capture : command.in,
                command.in_fd >= 0 ? command.in_fd : input.fd());
    PlaceHandle(setup, 1, command.out_fd >= 0 ? Handle::Capture : command.out,
                command.out_fd >= 0 ? command.out_fd : out);
    PlaceHandle(setup, 2, command.err_fd >= 0 ? Handle::Capture : command.err,
                command.err_fd >= 0 ? command.err_fd : err);
}

} // namespace

pid_t Start(const Command& command) {
    // Collected output would need memory files that outlive this call and someone to read them.
    // With this refused, the -1 descriptors passed below are never placed.
    if ((command.out == Handle::Capture && command.out_fd < 0) ||
        (command.err == Handle::Capture && command.err_fd < 0))
        throw std::logic_error("Start cannot collect output; use Run");
    SpawnSetup setup;
    // Closed when Start returns; the child keeps the bytes through its own descriptor.
    MemoryFile input;
    PlaceStandardHandles(setup, command, input, -1, -1);
    return Spawn(command, setup);
}

Finished Run(const Command& command) {
    SpawnSetup setup;
    MemoryFile input, out, err;
    PlaceStandardHandles(setup, command, input, out.fd(), err.fd());
    Finished f = Wait(Spawn(command, setup));
    f.out = out.Contents();
    f.err = err.Contents();
    return f;
}

Finished Wait(pid_t pid) {
    int raw = 0;
    // waitpid gives 0 while the child still runs. 12,000 ticks of 10 ms make 120 seconds; the
    // blocking wait after SIGKILL then reaps the child, which shows as status 137.
    for (int tick = 0; waitpid(pid, &raw, WNOHANG) == 0; ++tick) {
        if (tick == 12'000) {
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            break;
        }
        usleep(10'000);
    }
    return Decode(raw);
}

PtyChild StartOnPty(const Command& command) {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // The program must not inherit either end; it gets the terminal by opening it by name below.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    std::string name = ptsname(master);
    SpawnSetup setup;
    // A session of its own, in which opening the terminal makes it the
    // controlling one, as a login does.
    setup.flags |= POSIX_SPAWN_SETSID;
    posix_spawn_file_actions_addopen(&setup.actions, 0, name.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, 0, 1);
    posix_spawn_file_actions_adddup2(&setup.actions, 0, 2);
    PtyChild child;
    try {
        child.pid = Spawn(command, setup);
    } catch (...) {
        close(master);
        close(slave);
        throw;
    }
    // While the test held this end open, reads from the master would not end when the child exits.
    close(slave);
    child.master = master;
    return child;
}

pid_t Fork(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    // _exit skips the exit handlers and stdio buffers copied from the test, which would otherwise
    // run or be written twice. Output that body leaves in a stdio buffer is lost, so it must
    // flush.
    if (pid == 0)
        _exit(body());
    return pid;
}

PtyChild ForkOnPty(const std::function<int()>& body) {
    PtyChild child;
    child.pid = forkpty(&child.master, nullptr, nullptr, nullptr);
    if (child.pid < 0)
        throw std::runtime_error("forkpty failed");
    if (child.pid == 0)
        _exit(body());
    return child;
}

} // namespace support
