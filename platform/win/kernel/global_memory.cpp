// Global memory: blocks reached through handles.  A block is only addressed
// between GlobalLock and GlobalUnlock; the handle table counts the locks so
// that a block still locked cannot be freed, as in Windows.
//
// The program runs on one thread, so nothing here locks.  Small blocks, the
// kind a program takes by the thousand (one record each), are cut from large
// pieces and kept for reuse by size when freed; larger blocks come from the
// host's heap one by one.
#include "kernel/kernel_faults.h"
#include "kernel/test_hooks.h"
#include "kernel/trace.h"
#include <windows.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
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

// Small blocks: sizes rounded up to kGrain, cut from pieces of kPieceBytes.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kMaxSmallBytes = 1024;
constexpr std::size_t kPieceBytes = 64 * 1024;

struct Block {
    bool in_use = false;
    WORD flags = 0;
    DWORD size = 0;
    unsigned locks = 0;
    char* bytes = nullptr; // a small block's place in a piece, or its own heap block
};

class SmallBlocks {
  public:
    static std::size_t Rounded(std::size_t bytes) {
        return bytes == 0 ? kGrain : (bytes + kGrain - 1) / kGrain * kGrain;
    }
    char* Take(std::size_t rounded) {
        std::vector<char*>& spare = spare_[rounded / kGrain - 1];
        if (!spare.empty()) {
            char* bytes = spare.back();
            spare.pop_back();
            return bytes;
        }
        if (pieces_.empty() || used_ + rounded > kPieceBytes) {
            std::unique_ptr<char[]> piece(new (std::nothrow) char[kPieceBytes]);
            if (!piece)
                return nullptr;
            pieces_.push_back(std::move(piece));
            used_ = 0;
        }
        char* bytes = pieces_.back().get() + used_;
        used_ += rounded;
        return bytes;
    }
    // Without room to note the block for reuse it stays unused in its
    // piece, which is no harm.
    void Give(char* bytes, std::size_t rounded) {
        try {
            spare_[rounded / kGrain - 1].push_back(bytes);
        } catch (const std::bad_alloc&) {
        }
    }

  private:
    std::vector<std::unique_ptr<char[]>> pieces_;
    std::size_t used_ = 0; // bytes given out of the last piece
    std::array<std::vector<char*>, kMaxSmallBytes / kGrain> spare_;
};

struct HandleTable {
    std::vector<Block> blocks; // index i <-> handle kFirstHandle + i * kHandleStep
    // Freed entries, taken again oldest first so that a stale handle does not
    // at once name a new block.
    std::deque<std::size_t> freed;
    SmallBlocks small;
    int live = 0;

    // The entries of all handles there can be: reserved, not touched, so
    // that the table never moves as it grows.
    HandleTable() { blocks.reserve(kMaxBlocks); }
    ~HandleTable() {
        for (Block& block : blocks)
            if (block.in_use && block.size > kMaxSmallBytes)
                delete[] block.bytes;
    }
};

void TraceLockedAtExit();

HandleTable& Table() {
    static HandleTable table;
    static const bool kTracedAtExit = std::atexit(TraceLockedAtExit) == 0;
    (void)kTracedAtExit;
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
    for (std::size_t i = 0; i < table.blocks.size(); ++i)
        if (table.blocks[i].in_use && table.blocks[i].locks != 0)
            win16::Trace("at exit: block 0x%04X is still locked (%u)", HandleOf(i),
                         table.blocks[i].locks);
}

// The bytes a block of that size takes: one at least, so that a block of
// size 0 still has an address.
std::size_t Room(DWORD size) {
    return size <= kMaxSmallBytes ? SmallBlocks::Rounded(size) : size;
}

char* Obtain(HandleTable& table, DWORD size) {
    if (size <= kMaxSmallBytes)
        return table.small.Take(Room(size));
    return new (std::nothrow) char[size];
}

void Release(HandleTable& table, char* bytes, DWORD size) {
    if (size <= kMaxSmallBytes)
        table.small.Give(bytes, Room(size));
    else
        delete[] bytes;
}

} // namespace

HGLOBAL FAR PASCAL GlobalAlloc(WORD wFlags, DWORD dwBytes) {
    if (dwBytes > kMaxBlockBytes || win16::kernel::GlobalAllocMustFail())
        return 0;
    HandleTable& table = Table();
    const bool reuse = !table.freed.empty();
    const std::size_t index = reuse ? table.freed.front() : table.blocks.size();
    if (!reuse && index >= kMaxBlocks)
        return 0;

    char* bytes = Obtain(table, dwBytes);
    if (bytes == nullptr)
        return 0;
    if (wFlags & GMEM_ZEROINIT)
        std::memset(bytes, 0, Room(dwBytes));
    if (reuse) {
        table.freed.pop_front();
    } else {
        try {
            table.blocks.emplace_back();
        } catch (const std::bad_alloc&) {
            Release(table, bytes, dwBytes);
            return 0;
        }
    }
    Block& block = table.blocks[index];
    block.in_use = true;
    block.flags = wFlags;
    block.size = dwBytes;
    block.locks = 0;
    block.bytes = bytes;
    ++table.live;
    return HandleOf(index);
}

LPSTR FAR PASCAL GlobalLock(HGLOBAL hMem) {
    Block* block = FindForCall(Table(), hMem, "GlobalLock");
    if (block == nullptr)
        return nullptr;
    if (block->locks < kMaxLockCount)
        ++block->locks;
    return block->bytes;
}

BOOL FAR PASCAL GlobalUnlock(HGLOBAL hMem) {
    Block* block = FindForCall(Table(), hMem, "GlobalUnlock");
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
    Block* block = FindForCall(table, hMem, "GlobalFree");
    // A locked or unknown block is not freed; the handle comes back to say so.
    if (block != nullptr && block->locks != 0)
        win16::Trace("GlobalFree: block 0x%04X is still locked (%u)", hMem, block->locks);
    if (block == nullptr || block->locks != 0)
        return hMem;
    Release(table, block->bytes, block->size);
    block->bytes = nullptr;
    block->in_use = false;
    block->size = 0;
    table.freed.push_back(static_cast<std::size_t>(block - table.blocks.data()));
    --table.live;
    return 0;
}

DWORD FAR PASCAL GlobalSize(HGLOBAL hMem) {
    Block* block = FindForCall(Table(), hMem, "GlobalSize");
    return block == nullptr ? 0 : block->size;
}

WORD FAR PASCAL GlobalFlags(HGLOBAL hMem) {
    Block* block = FindForCall(Table(), hMem, "GlobalFlags");
    if (block == nullptr)
        return 0;
    return static_cast<WORD>((block->flags & GMEM_DISCARDABLE) | (block->locks & GMEM_LOCKCOUNT));
}

namespace win16::test {

int LiveGlobalBlocks() {
    return Table().live;
}

} // namespace win16::test
