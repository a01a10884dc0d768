// Global memory: blocks reached through handles.  A block is only addressed
// between GlobalLock and GlobalUnlock; the handle table counts the locks so
// that a block still locked cannot be freed, as in Windows.
#include "kernel/kernel_faults.h"
#include "kernel/test_hooks.h"
#include "kernel/trace.h"
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Handles of movable blocks in Windows have the low bits 10; ours too, so a
// handle of another kind (a window, an instance) is seldom taken for one.
constexpr WORD kFirstHandle = 0x0006;
constexpr WORD kHandleStep = 4;
constexpr std::size_t kMaxBlocks = (0xFFFF - kFirstHandle) / kHandleStep;
// The largest block Windows 3.0 gives in one piece (16 MB less 64 KB).
constexpr DWORD kMaxBlockBytes = 0x00FF0000;
constexpr unsigned kMaxLockCount = 0xFF;

struct Block {
    bool in_use = false;
    WORD flags = 0;
    DWORD size = 0;
    unsigned locks = 0;
    std::unique_ptr<char[]> bytes;
};

struct HandleTable {
    std::mutex lock;
    std::vector<Block> blocks; // index i <-> handle kFirstHandle + i * kHandleStep
    // Freed entries, taken again oldest first so that a stale handle does not
    // at once name a new block.
    std::deque<std::size_t> freed;
    int live = 0;
};

void TraceLockedAtExit();

HandleTable& Table() {
    static HandleTable table;
    static const bool traced_at_exit = std::atexit(TraceLockedAtExit) == 0;
    (void)traced_at_exit;
    return table;
}

WORD HandleOf(std::size_t index) {
    return static_cast<WORD>(kFirstHandle + index * kHandleStep);
}

// The block behind a handle, or nullptr for anything that is no live handle.
Block* Find(HandleTable& table, HGLOBAL handle) {
    if (handle < kFirstHandle || (handle - kFirstHandle) % kHandleStep != 0)
        return nullptr;
    const std::size_t index = (handle - kFirstHandle) / kHandleStep;
    if (index >= table.blocks.size() || !table.blocks[index].in_use)
        return nullptr;
    return &table.blocks[index];
}

Block* FindForCall(HandleTable& table, HGLOBAL handle, const char* call) {
    Block* block = Find(table, handle);
    if (block == nullptr)
        win16::Trace("%s: 0x%04X is no memory handle", call, handle);
    return block;
}

void TraceLockedAtExit() {
    if (!win16::TraceOn())
        return;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (std::size_t i = 0; i < table.blocks.size(); ++i)
        if (table.blocks[i].in_use && table.blocks[i].locks != 0)
            win16::Trace("at exit: block 0x%04X is still locked (%u)", HandleOf(i),
                         table.blocks[i].locks);
}

} // namespace

HGLOBAL FAR PASCAL GlobalAlloc(WORD wFlags, DWORD dwBytes) {
    if (dwBytes > kMaxBlockBytes || win16::kernel::GlobalAllocMustFail())
        return 0;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);

    std::size_t index = table.blocks.size();
    if (!table.freed.empty())
        index = table.freed.front();
    else if (index >= kMaxBlocks)
        return 0;

    // One byte at least, so that a block of size 0 still has an address.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[dwBytes == 0 ? 1 : dwBytes]);
    if (!bytes)
        return 0;
    if (wFlags & GMEM_ZEROINIT)
        std::memset(bytes.get(), 0, dwBytes == 0 ? 1 : dwBytes);

    if (index == table.blocks.size())
        table.blocks.emplace_back();
    else
        table.freed.pop_front();
    Block& block = table.blocks[index];
    block.in_use = true;
    block.flags = wFlags;
    block.size = dwBytes;
    block.locks = 0;
    block.bytes = std::move(bytes);
    ++table.live;
    return HandleOf(index);
}

LPSTR FAR PASCAL GlobalLock(HGLOBAL hMem) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = FindForCall(table, hMem, "GlobalLock");
    if (block == nullptr)
        return nullptr;
    if (block->locks < kMaxLockCount)
        ++block->locks;
    return block->bytes.get();
}

BOOL FAR PASCAL GlobalUnlock(HGLOBAL hMem) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = FindForCall(table, hMem, "GlobalUnlock");
    if (block == nullptr)
        return FALSE;
    if (block->locks == 0) {
        win16::Trace("GlobalUnlock: block 0x%04X is not locked", hMem);
        return FALSE;
    }
    --block->locks;
    // TRUE while the block is still locked, FALSE once it is free to move.
    return block->locks != 0 ? TRUE : FALSE;
}

HGLOBAL FAR PASCAL GlobalFree(HGLOBAL hMem) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = FindForCall(table, hMem, "GlobalFree");
    // A locked or unknown block is not freed; the handle comes back to say so.
    if (block != nullptr && block->locks != 0)
        win16::Trace("GlobalFree: block 0x%04X is still locked (%u)", hMem, block->locks);
    if (block == nullptr || block->locks != 0)
        return hMem;
    block->bytes.reset();
    block->in_use = false;
    block->size = 0;
    table.freed.push_back(static_cast<std::size_t>(block - table.blocks.data()));
    --table.live;
    return 0;
}

DWORD FAR PASCAL GlobalSize(HGLOBAL hMem) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = FindForCall(table, hMem, "GlobalSize");
    return block == nullptr ? 0 : block->size;
}

WORD FAR PASCAL GlobalFlags(HGLOBAL hMem) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = FindForCall(table, hMem, "GlobalFlags");
    if (block == nullptr)
        return 0;
    return static_cast<WORD>((block->flags & GMEM_DISCARDABLE) | (block->locks & GMEM_LOCKCOUNT));
}

namespace win16::test {

int LiveGlobalBlocks() {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.live;
}

} // namespace win16::test
