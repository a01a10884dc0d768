// The kernel's side of the fault injection of test_hooks.h.
#ifndef WIN16_KERNEL_KERNEL_FAULTS_H
#define WIN16_KERNEL_KERNEL_FAULTS_H

#include <cstddef>

namespace win16::kernel {

// Each returns whether the call now being made must fail.
bool GlobalAllocMustFail();
bool LreadMustFail();
bool LwriteMustFail();

// Waits before an _lwrite when the pause setting says so (see test_hooks.h).
void PauseBeforeLwrite();

// How many of the bytes a write asks for the disk takes.
std::size_t LwriteRoom(std::size_t wanted);

} // namespace win16::kernel

#endif
