#include "host/program_faults.h"

#include <csignal>
#include <cstddef>

#include "host/ending_signals.h"

namespace host {

namespace {

constexpr int kProgramFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP};

void (*volatile g_end_on_fault)(int) noexcept = nullptr;

// The handler's own stack: a fault may be the stack's end.
constexpr std::size_t kFaultStackSize = 64 * 1024;
alignas(16) char g_fault_stack[kFaultStackSize];

extern "C" void on_program_fault(int sig) {
    // SA_RESETHAND has put the default action back, so that a fault in
    // what follows ends the program there.
    if (auto end = g_end_on_fault)
        end(sig);
    end_by_signal(sig);
}

} // namespace

void catch_program_faults(void (*end)(int sig) noexcept) {
    g_end_on_fault = end;
    stack_t stack{};
    stack.ss_sp = g_fault_stack;
    stack.ss_size = sizeof g_fault_stack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = on_program_fault;
    // An ending signal must not start the program's ending in the middle
    // of this one; every other fault is blocked too while end runs.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : kProgramFaults)
        sigaction(sig, &action, nullptr);
}

} // namespace host
