// The program's own faults, met for real in a child process: the ending
// runs once, on a stack of its own, and the fault then ends the child by
// its default action.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/program_faults.h"

namespace {

int g_report_fd = -1;

// What the ending says into the pipe: "end 11".
void report_ending(int sig) noexcept {
    char line[16] = "end ";
    std::size_t at = 4;
    char digits[4];
    std::size_t k = 0;
    do {
        digits[k++] = static_cast<char>('0' + sig % 10);
        sig /= 10;
    } while (sig != 0 && k < sizeof digits);
    while (k > 0)
        line[at++] = digits[--k];
    ssize_t ignored = write(g_report_fd, line, at);
    (void)ignored;
}

// A page the program may not touch: writing to it is a fault the
// undefined-behaviour checks of a sanitized build do not stop first.
void write_nowhere() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        _exit(125);
    *static_cast<volatile int*>(page) = 1;
}

void fault_inside_the_ending(int sig) noexcept {
    report_ending(sig);
    write_nowhere();
}

volatile int g_depth = 0;

// Each call keeps a frame that cannot be folded away, until the stack ends.
int run_off_the_stack(int n) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(n);
    g_depth = n;
    return n < 0 ? 0 : run_off_the_stack(n + 1) + frame[0];
}

void raise_abort() {
    std::raise(SIGABRT);
}

struct Ending {
    int status = 0;
    std::string said;
};

// Runs `fault` in a child that catches its faults with `end`.
Ending in_a_child(void (*end)(int) noexcept, void (*fault)()) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        rlimit stack{8L << 20, 8L << 20};
        setrlimit(RLIMIT_STACK, &stack);
        close(fds[0]);
        g_report_fd = fds[1];
        host::catch_program_faults(end);
        fault();
        _exit(0);
    }
    close(fds[1]);
    Ending ending;
    char buffer[64];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        ending.said.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    waitpid(pid, &ending.status, 0);
    return ending;
}

TEST(ProgramFaults, TheEndingRunsOnceAndTheFaultEndsTheProgram) {
    const struct {
        const char* what;
        void (*end)(int) noexcept;
        void (*fault)();
        int sig;
        std::string said;
    } cases[] = {
        {"a write to a page the program may not touch", report_ending, write_nowhere, SIGSEGV,
         "end 11"},
        {"the stack run off its end", report_ending, [] { run_off_the_stack(0); }, SIGSEGV,
         "end 11"},
        {"abort", report_ending, raise_abort, SIGABRT, "end 6"},
        {"a fault inside the ending itself", fault_inside_the_ending, raise_abort, SIGSEGV,
         "end 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ending ending = in_a_child(c.end, c.fault);
        ASSERT_TRUE(WIFSIGNALED(ending.status)) << "exited with " << WEXITSTATUS(ending.status);
        EXPECT_EQ(WTERMSIG(ending.status), c.sig);
        EXPECT_EQ(ending.said, c.said);
    }
}

} // namespace
