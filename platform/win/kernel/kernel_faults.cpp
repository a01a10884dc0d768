// Fault counters for tests, set by test_hooks.h or the environment.  The
// program runs on one thread; the counters are read on every call they
// concern, so they take no lock.
#include "kernel/kernel_faults.h"
#include "kernel/test_hooks.h"

#include <cstdlib>
#include <ctime>

namespace {

// One counted fault: "after the first N events".  A limit of kNever is off.
struct Limit {
    long after = win16::test::kNever;
    long used = 0;

    bool Hit() {
        if (after == win16::test::kNever)
            return false;
        if (used < after) {
            ++used;
            return false;
        }
        return true;
    }
    void Set(long n) {
        after = n < 0 ? win16::test::kNever : n;
        used = 0;
    }
};

struct Faults {
    Limit global_alloc;
    Limit lread;
    Limit lwrite;
    Limit lwrite_bytes;
    Limit lwrite_pause;
};

long FromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return win16::test::kNever;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 0)
        return win16::test::kNever;
    return n;
}

void SetFromEnvironment(Faults& faults) {
    faults.global_alloc.Set(FromEnvironment("WIN16_FAIL_GLOBALALLOC_AFTER"));
    faults.lread.Set(FromEnvironment("WIN16_FAIL_LREAD_AFTER"));
    faults.lwrite.Set(FromEnvironment("WIN16_FAIL_LWRITE_AFTER"));
    faults.lwrite_bytes.Set(FromEnvironment("WIN16_SHORT_LWRITE_AFTER"));
    faults.lwrite_pause.Set(FromEnvironment("WIN16_PAUSE_LWRITE_AFTER"));
}

Faults& State() {
    static Faults faults;
    static const bool kFromEnvironment = (SetFromEnvironment(faults), true);
    (void)kFromEnvironment;
    return faults;
}

bool Hit(Limit Faults::*limit) {
    return (State().*limit).Hit();
}

void Set(Limit Faults::*limit, long n) {
    (State().*limit).Set(n);
}

} // namespace

namespace win16::kernel {

bool GlobalAllocMustFail() {
    return Hit(&Faults::global_alloc);
}

bool LreadMustFail() {
    return Hit(&Faults::lread);
}

bool LwriteMustFail() {
    return Hit(&Faults::lwrite);
}

void PauseBeforeLwrite() {
    Limit& pause = State().lwrite_pause;
    if (!pause.Hit())
        return;
    pause.Set(win16::test::kNever); // one pause, at the call after the first N
    // One sleep: a signal's handler ends it early, which is the point.
    struct timespec wait {
        20, 0
    };
    nanosleep(&wait, nullptr);
}

std::size_t LwriteRoom(std::size_t wanted) {
    Limit& room = State().lwrite_bytes;
    if (room.after == win16::test::kNever)
        return wanted;
    const auto left = static_cast<std::size_t>(room.after - room.used);
    const std::size_t taken = wanted < left ? wanted : left;
    room.used += static_cast<long>(taken);
    return taken;
}

} // namespace win16::kernel

namespace win16::test {

void FailLwriteAfter(long calls) {
    Set(&Faults::lwrite, calls);
}

void ShortLwriteAfter(long bytes) {
    Set(&Faults::lwrite_bytes, bytes);
}

void FailLreadAfter(long calls) {
    Set(&Faults::lread, calls);
}

void FailGlobalAllocAfter(long allocations) {
    Set(&Faults::global_alloc, allocations);
}

void ReadKernelFaultsFromEnvironment() {
    SetFromEnvironment(State());
}

void ResetKernelFaults() {
    Faults& f = State();
    f.global_alloc.Set(kNever);
    f.lread.Set(kNever);
    f.lwrite.Set(kNever);
    f.lwrite_bytes.Set(kNever);
    f.lwrite_pause.Set(kNever);
}

} // namespace win16::test
