// The program's own faults on Win32: an exception the program does not
// handle (an access violation, a stack overflow, an illegal instruction, a
// division by zero...) and abort() through the C runtime's SIGABRT. The
// ending runs once, on the faulting thread; then the program ends with the
// exception's code, as an unhandled exception ends it. An abort ends as the
// C runtime ends it, with status 3.
//
// The exceptions reach the process's top-level filter, and after the
// ending the system's own handling of an unhandled exception goes on (its
// error report, a debugger). A stack overflow does not come so far: the
// program ends quietly with 0 before that. A vectored handler, which comes
// before every other, takes it: the ending, then the end with its code at
// once (the system's report starts a process, more than the room left).
//
// Both run on the faulting thread's stack. After a stack overflow only
// what the thread was guaranteed beyond its guard page is left, so the
// thread that installs the ending asks for room enough to run it. A fast
// fail (__fastfail, a stack buffer overrun found) reaches no handler.
#include "host/program_faults.h"

#include "host/word_room.h"

#include "host/win32/fault_names.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <windows.h>

namespace host {

namespace {

struct ProgramFault {
    DWORD code;
    const char* name;
};
// The exception codes documented for EXCEPTION_RECORD.
constexpr ProgramFault kProgramFaults[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {EXCEPTION_FLT_INEXACT_RESULT, "EXCEPTION_FLT_INEXACT_RESULT"},
    {EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION"},
    {EXCEPTION_FLT_OVERFLOW, "EXCEPTION_FLT_OVERFLOW"},
    {EXCEPTION_FLT_STACK_CHECK, "EXCEPTION_FLT_STACK_CHECK"},
    {EXCEPTION_FLT_UNDERFLOW, "EXCEPTION_FLT_UNDERFLOW"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW"},
    {EXCEPTION_INVALID_DISPOSITION, "EXCEPTION_INVALID_DISPOSITION"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION"},
    {EXCEPTION_SINGLE_STEP, "EXCEPTION_SINGLE_STEP"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW"},
};

// Room on the stack for the ending after a stack overflow.
constexpr ULONG kStackGuarantee = 64 * 1024;

void (*volatile g_end_on_fault)(int) noexcept = nullptr;
std::atomic<bool> g_fault_came{false};

template <std::size_t N> void hex_into(char (&room)[N], std::size_t& at, DWORD n) noexcept {
    copy_into(room, at, "0x");
    for (int shift = 28; shift >= 0 && at + 1 < N; shift -= 4)
        room[at++] = "0123456789ABCDEF"[(n >> shift) & 0xF];
    room[at] = '\0';
}

const ProgramFault* known_fault(DWORD code) noexcept {
    for (const ProgramFault& f : kProgramFaults)
        if (f.code == code)
            return &f;
    return nullptr;
}

// The first fault runs the ending; a fault inside it (or on another thread
// meanwhile) goes straight on to the system's handling.
void run_ending_once(int sig) noexcept {
    if (g_fault_came.exchange(true))
        return;
    if (auto end = g_end_on_fault)
        end(sig);
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* info) {
    run_ending_once(static_cast<int>(info->ExceptionRecord->ExceptionCode));
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI on_first_chance(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (code != EXCEPTION_STACK_OVERFLOW)
        return EXCEPTION_CONTINUE_SEARCH;
    run_ending_once(static_cast<int>(code));
    TerminateProcess(GetCurrentProcess(), code);
    return EXCEPTION_CONTINUE_SEARCH;
}

// The C runtime has put its default action back before calling this.
extern "C" void on_abort(int sig) {
    run_ending_once(sig);
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

} // namespace

bool name_program_fault(int sig, FaultName& name) noexcept {
    std::size_t at = 0;
    name.text[0] = '\0';
    if (sig == SIGABRT) {
        copy_into(name.text, at, "SIGABRT");
        return true;
    }
    const DWORD code = static_cast<DWORD>(sig);
    if (const ProgramFault* fault = known_fault(code)) {
        copy_into(name.text, at, fault->name);
        return true;
    }
    // Exception codes are NTSTATUS values of error severity (0xC...) or an
    // application's own (0xE...); an ending signal's number is small.
    if ((code & 0xC0000000) != 0xC0000000)
        return false;
    copy_into(name.text, at, "exception ");
    hex_into(name.text, at, code);
    return true;
}

void catch_program_faults(void (*end)(int sig) noexcept) {
    g_end_on_fault = end;
    ULONG guarantee = kStackGuarantee;
    SetThreadStackGuarantee(&guarantee);
    AddVectoredExceptionHandler(1, on_first_chance);
    SetUnhandledExceptionFilter(on_unhandled_exception);
    std::signal(SIGABRT, on_abort);
}

} // namespace host
