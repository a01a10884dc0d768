/*
 * Gives each icon resource a handle and reduces icon data to the desktop's small picture. Handles
 * index one shared table that only grows, so a handle keeps its meaning once given. A picture
 * request goes from handle to resource to raw bytes; the sizes in the headers are checked first,
 * then each block of pixels votes on one colour.
 */
#include "user/desktop_icon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace win16 {

namespace {

constexpr HICON kFirstIconHandle = 0x6001;
// Works out to 0x7F00, which IconResourceOf tests before it looks in the table.
constexpr HICON kApplicationIcon = 0x7000 | (32512 & 0x0FFF); // LoadIcon(0, IDI_APPLICATION)

// Holds the pointers themselves, not copies, so a registered resource must outlive its handle.
std::vector<const IconResource*>& Handles() {
    static std::vector<const IconResource*> handles;
    return handles;
}

// Least significant byte first: 28 00 00 00 gives 40. The caller checks that the bytes exist.
std::uint32_t Little(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// A colour of the icon's palette as the nearest of the 16 EGA colours: each
// channel is off, half or full, and the standard palette's 16 colours land
// on their own EGA colour.
unsigned char EgaColour(unsigned blue, unsigned green, unsigned red) {
    auto level = [](unsigned v) { return v < 0x40 ? 0 : v < 0xA0 ? 1 : v < 0xE0 ? 2 : 3; };
    int b = level(blue), g = level(green), r = level(red);
    // Equal levels must be taken first: 0x80 in all three channels is dark grey (8), but the
    // dark-colour rule below would make it 7.
    if (b == g && g == r)
        return std::array<unsigned char, 4>{0, 8, 7, 15}[b]; // black, dark grey, grey, white
    if (std::max({b, g, r}) <= 1)
        return static_cast<unsigned char>((b ? 1 : 0) | (g ? 2 : 0) | (r ? 4 : 0));
    // A half channel is dropped beside a brighter one: red 0xFF with green 0x80 gives 12, bright
    // red.
    return static_cast<unsigned char>(8 | (b >= 2 ? 1 : 0) | (g >= 2 ? 2 : 0) | (r >= 2 ? 4 : 0));
}

} // namespace

HICON IconHandleOf(const IconResource* icon) {
    if (!icon)
        return 0;
    std::vector<const IconResource*>& handles = Handles();
    // An icon seen before gets its earlier handle, so equal icons compare equal by handle.
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (handles[i] == icon)
            return static_cast<HICON>(kFirstIconHandle + i);
    handles.push_back(icon);
    return static_cast<HICON>(kFirstIconHandle + handles.size() - 1);
}

const IconResource* IconResourceOf(HICON icon) {
    if (icon == kApplicationIcon)
        return FirstIconResource();
    std::vector<const IconResource*>& handles = Handles();
    if (icon < kFirstIconHandle || icon - kFirstIconHandle >= static_cast<int>(handles.size()))
        return nullptr;
    return handles[icon - kFirstIconHandle];
}

std::optional<IconPicture> PictureOfIcon(HICON icon) {
    const IconResource* resource = IconResourceOf(icon);
    if (!resource)
        return std::nullopt;
    return PictureOfIconFile(resource->data, resource->size);
}

std::optional<IconPicture> PictureOfIconFile(const unsigned char* data, std::size_t size) {
    constexpr int kSide = 32;
    // A 6-byte header and one 16-byte directory entry must be there; only the first image is used.
    if (!data || size < 6 + 16 || Little(data + 2, 2) != 1 || Little(data + 4, 2) < 1)
        return std::nullopt;
    std::size_t offset = Little(data + 6 + 12, 4);
    // Subtracting after the first test keeps a huge offset from wrapping round.
    if (offset > size || size - offset < 40)
        return std::nullopt;
    const unsigned char* header = data + offset;
    int width = static_cast<int>(Little(header + 4, 4));
    int height = static_cast<int>(Little(header + 8, 4)) / 2; // colour image and mask
    int bits = static_cast<int>(Little(header + 14, 2));
    if (width != kSide || height != kSide || (bits != 4 && bits != 1) || Little(header + 16, 4))
        return std::nullopt;
    std::size_t colours = std::size_t{1} << bits;
    std::size_t header_size = Little(header, 4);
    // Rows are padded to 4 bytes: 16 bytes at 4 bits a pixel, 4 bytes at 1 bit.
    std::size_t xor_stride = (kSide * bits + 31) / 32 * 4;
    std::size_t and_stride = (kSide + 31) / 32 * 4;
    // Spans all that pixel reads, as it checks no bounds itself: 40 + 64 + 20 * 32 = 744 bytes for
    // 16 colours with a 40-byte header.
    std::size_t needed = header_size + colours * 4 + (xor_stride + and_stride) * kSide;
    if (header_size < 40 || size - offset < needed)
        return std::nullopt;
    const unsigned char* palette = header + header_size;
    const unsigned char* image = palette + colours * 4;
    const unsigned char* mask = image + xor_stride * kSide;

    // Rows are stored from the bottom up.
    auto pixel = [&](int x, int y) -> int {
        int stored = kSide - 1 - y;
        if (mask[stored * and_stride + x / 8] & (0x80 >> (x % 8)))
            return kTransparent;
        const unsigned char* row = image + stored * xor_stride;
        // The leftmost pixel sits in the highest bits of its byte.
        unsigned index =
            bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F : (row[x / 8] >> (7 - x % 8)) & 1;
        const unsigned char* bgr = palette + index * 4;
        return EgaColour(bgr[0], bgr[1], bgr[2]);
    };
    // A block of 4 x 4 pixels shows its most frequent colour, or the desktop
    // when fewer than a quarter of its pixels are drawn.
    constexpr int kBlock = kSide / kPictureSide;
    IconPicture picture;
    for (int by = 0; by < kPictureSide; ++by) {
        for (int bx = 0; bx < kPictureSide; ++bx) {
            int counts[16] = {};
            int drawn = 0;
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x)
                    if (int c = pixel(x, y); c != kTransparent) {
                        ++counts[c];
                        ++drawn;
                    }
            unsigned char shown = kTransparent;
            // At least 4 of the 16 pixels must be drawn.
            if (drawn * 4 >= kBlock * kBlock) {
                int best = 0;
                // The strict comparison gives a tie to the lower colour number.
                for (int c = 1; c < 16; ++c)
                    if (counts[c] > counts[best])
                        best = c;
                shown = static_cast<unsigned char>(best);
            }
            picture.pixels[by][bx] = shown;
        }
    }
    return picture;
}

} // namespace win16
