// Fault injection for tests of programs on the stand-in: make file writes or
// reads fail, make writes come up short as on a full disk, or make movable
// memory run out.  The same settings can be given to a whole program run
// through environment variables, read once at the first call concerned:
//
//   WIN16_FAIL_LWRITE_AFTER=N        _lwrite calls after the first N return -1
//                                    and store nothing
//   WIN16_SHORT_LWRITE_AFTER=N       the disk holds N more bytes: the _lwrite
//                                    that crosses the limit stores what fits,
//                                    takes it back as every short write does
//                                    and returns 0, as do later ones
//   WIN16_PAUSE_LWRITE_AFTER=N       the _lwrite after the first N waits, for
//                                    at most 20 seconds, until a signal comes,
//                                    then writes; the program is caught in
//                                    the middle of writing a file
//   WIN16_FAIL_LREAD_AFTER=N         _lread calls after the first N return -1
//   WIN16_FAIL_GLOBALALLOC_AFTER=N   GlobalAlloc calls after the first N
//                                    return 0
//
// Counting starts at the program's start, or when a setter below is called.
#ifndef WIN16_KERNEL_TEST_HOOKS_H
#define WIN16_KERNEL_TEST_HOOKS_H

namespace win16::test {

constexpr long kNever = -1;

void FailLwriteAfter(long calls);
void ShortLwriteAfter(long bytes);
void FailLreadAfter(long calls);
void FailGlobalAllocAfter(long allocations);

// Back to no faults at all (the environment is not read again).
void ResetKernelFaults();

// Takes the settings from the environment variables again, as at the start.
void ReadKernelFaultsFromEnvironment();

// Number of movable-memory blocks allocated and not yet freed.
int LiveGlobalBlocks();

} // namespace win16::test

#endif
