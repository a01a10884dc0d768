// Movable memory: handles, lock counts and the refusals of GlobalFree.
#include "kernel/test_hooks.h"
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Follows blocks through their life: GlobalAlloc gives a handle, GlobalLock turns it into an
// address and raises the lock count, GlobalUnlock lowers the count, and GlobalFree takes the block
// only at a count of zero. GlobalFree gives 0 on success and hands the handle back on refusal.
// Faults and the number of live blocks are shared by the whole process, so TearDown clears the
// faults and tests compare the number with one taken at their start.
class GlobalMemory : public ::testing::Test {
  protected:
    void TearDown() override { win16::test::ResetKernelFaults(); }
};

// GlobalFlags carries other flags beside the lock count, so the count has to be masked out.
int LockCount(HGLOBAL h) {
    return GlobalFlags(h) & GMEM_LOCKCOUNT;
}

} // namespace

TEST_F(GlobalMemory, ZeroInitBlockOfTheSizeAsked) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 194);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 194u);
    LPSTR p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 194; ++i)
        ASSERT_EQ(p[i], 0) << "byte " << i;
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST_F(GlobalMemory, LocksPairWithUnlocksAndKeepTheAddress) {
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, 0);
    LPSTR first = GlobalLock(h);
    first[3] = 'x';
    LPSTR second = GlobalLock(h);
    EXPECT_EQ(first, second);
    EXPECT_EQ(LockCount(h), 2);
    EXPECT_EQ(GlobalUnlock(h), TRUE); // still locked once
    EXPECT_EQ(LockCount(h), 1);
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(LockCount(h), 0);
    EXPECT_EQ(GlobalUnlock(h), FALSE); // an extra unlock changes nothing
    EXPECT_EQ(LockCount(h), 0);
    // The content outlives the moment when no lock is held.
    EXPECT_EQ(GlobalLock(h)[3], 'x');
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST_F(GlobalMemory, FreeRefusesLockedAndUnknownHandles) {
    // Taken as a base, since blocks from elsewhere in the process may be alive.
    const int live = win16::test::LiveGlobalBlocks();
    HGLOBAL h = GlobalAlloc(GHND, 8);
    ASSERT_NE(h, 0);
    EXPECT_EQ(win16::test::LiveGlobalBlocks(), live + 1);
    GlobalLock(h);
    EXPECT_EQ(GlobalFree(h), h); // locked: refused, the block stays
    // The refused free left the first lock in place, so this is the second and two unlocks must
    // follow.
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalUnlock(h);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(win16::test::LiveGlobalBlocks(), live);

    // Freed, never allocated, or no memory handle at all: refused, no crash.
    for (HGLOBAL bad : {h, HGLOBAL(0), HGLOBAL(1), HGLOBAL(0xFFFF)}) {
        // The list begins with h, just freed, so this also covers freeing a block twice.
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GlobalUnlock(bad), FALSE);
    }
}

TEST_F(GlobalMemory, HandlesOfLiveBlocksAreDistinct) {
    HGLOBAL a = GlobalAlloc(GHND, 4);
    HGLOBAL b = GlobalAlloc(GHND, 4);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(GlobalLock(a), GlobalLock(b));
    GlobalUnlock(a);
    GlobalUnlock(b);
    GlobalFree(a);
    GlobalFree(b);
}

TEST_F(GlobalMemory, AllocationFailsAfterTheSetNumberAndForHugeBlocks) {
    win16::test::FailGlobalAllocAfter(2);
    HGLOBAL a = GlobalAlloc(GHND, 10);
    HGLOBAL b = GlobalAlloc(GHND, 10);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_EQ(GlobalAlloc(GHND, 10), 0);
    // Once the two allowed allocations are used up, failure lasts until the reset.
    EXPECT_EQ(GlobalAlloc(GHND, 10), 0);
    win16::test::ResetKernelFaults();
    // 16 MiB, asked after the reset, so it is the size that is refused.
    EXPECT_EQ(GlobalAlloc(GHND, 0x01000000), 0);
    GlobalFree(a);
    GlobalFree(b);
}

// Blocks of every size, small ones from shared pieces and large ones on
// their own, live at once: none overlaps another, and a block taken again
// after a free is zeroed like a new one.
TEST_F(GlobalMemory, BlocksOfManySizesKeepTheirOwnBytes) {
    std::vector<HGLOBAL> blocks;
    // Runs from 0 to 1099. A block of size 0 must get a real handle too.
    for (DWORD size = 0; size <= 1100; size += 7) {
        HGLOBAL h = GlobalAlloc(GHND, size);
        ASSERT_NE(h, 0) << size;
        // Each block is filled with the low byte of its size, for example 3 for 259. Neighbours in
        // the list differ by 7, so an overlap would show.
        std::memset(GlobalLock(h), static_cast<int>(size & 0xFF), size);
        GlobalUnlock(h);
        blocks.push_back(h);
    }
    for (HGLOBAL h : blocks) {
        // The expected byte is worked out from GlobalSize, so a rounded-up size would fail here as
        // well.
        const DWORD size = GlobalSize(h);
        const LPSTR p = GlobalLock(h);
        for (DWORD i = 0; i < size; ++i)
            ASSERT_EQ(static_cast<unsigned char>(p[i]), size & 0xFF) << "size " << size;
        GlobalUnlock(h);
    }
    for (HGLOBAL h : blocks)
        EXPECT_EQ(GlobalFree(h), 0);

    // One small and one large size, taken after blocks full of other bytes were freed.
    for (DWORD size : {DWORD(194), DWORD(1100)}) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        ASSERT_NE(h, 0);
        const LPSTR p = GlobalLock(h);
        for (DWORD i = 0; i < size; ++i)
            ASSERT_EQ(p[i], 0) << "size " << size << " byte " << i;
        GlobalUnlock(h);
        GlobalFree(h);
    }
}
