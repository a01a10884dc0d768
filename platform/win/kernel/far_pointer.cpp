// Far pointers on a flat host.  A Win16 far pointer is a 16-bit selector and a
// 16-bit offset, which is why (LONG)(LPSTR)text fits in 32 bits.  Here each
// 64 KB region of the host address space that a program turns into a far
// pointer gets a selector of its own; the offset is the address within the
// region.  The same address therefore always gives the same value, and the
// value gives the address back.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Selectors look like those of a local descriptor table at ring 3: index << 3
// with the table bit and the privilege bits set, so no selector is 0.
constexpr std::uint32_t kSelectorLowBits = 7;
constexpr std::size_t kMaxSelectors = 8191;

struct SelectorTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::uint16_t> by_region; // region -> selector
    std::vector<std::uintptr_t> regions;                         // index - 1 -> region
};

SelectorTable& Table() {
    static SelectorTable table;
    return table;
}

} // namespace

LONG::LONG(const void* pointer) {
    if (pointer == nullptr) {
        value = 0;
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    const std::uintptr_t region = address >> 16;
    const auto offset = static_cast<std::uint32_t>(address & 0xFFFF);

    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.by_region.find(region);
    std::uint16_t selector;
    if (found != table.by_region.end()) {
        selector = found->second;
    } else {
        if (table.regions.size() >= kMaxSelectors) {
            // Every selector is in use; a wrong address later would be worse
            // than stopping here.
            std::fputs("win16: out of far-pointer selectors\n", stderr);
            std::abort();
        }
        table.regions.push_back(region);
        selector = static_cast<std::uint16_t>((table.regions.size() << 3) | kSelectorLowBits);
        table.by_region.emplace(region, selector);
    }
    value = static_cast<std::int32_t>((static_cast<std::uint32_t>(selector) << 16) | offset);
}

void* FarPointer(LONG value) {
    const auto bits = static_cast<std::uint32_t>(value.value);
    if (bits == 0)
        return nullptr;
    const std::uint32_t selector = bits >> 16;
    if ((selector & kSelectorLowBits) != kSelectorLowBits)
        return nullptr;
    const std::size_t index = selector >> 3;

    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (index == 0 || index > table.regions.size())
        return nullptr;
    const std::uintptr_t address = (table.regions[index - 1] << 16) | (bits & 0xFFFF);
    return reinterpret_cast<void*>(address);
}
