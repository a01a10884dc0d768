#ifndef BASIC_LINE_SCAN_H
#define BASIC_LINE_SCAN_H

// The searches that split a buffer into lines: one pass over a buffer just
// read marks where its CRs are and tells whether it holds a NUL or a Ctrl-Z;
// the line ends are then found in the marks, not in the bytes.

#include <bit>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace basic {

// Bytes a buffer must hold after its data for find_cr_or_nul, which looks
// at 16 bytes at a time.
constexpr std::size_t kScanSlack = 16;

// The size of the buffers mark_buffer marks, and the words of its marks.
constexpr std::size_t kMarkedBytes = 512;
constexpr std::size_t kMarkWords = kMarkedBytes / 64;

// Marks the CRs of a whole buffer of kMarkedBytes bytes: bit i of
// crs[i / 64] is set when p[i] is a CR. True when the buffer holds a NUL or
// a Ctrl-Z. A buffer read short is filled up with blanks first, so the pass
// needs no care at its end.
bool mark_buffer(const char* p, std::uint64_t* crs);

// The position of the first CR marked at or after from, or n when there is none.
inline std::size_t next_marked_cr(const std::uint64_t* crs, std::size_t from, std::size_t n) {
    if (from >= n)
        return n;
    std::size_t w = from / 64;
    std::uint64_t bits = crs[w] & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
        if (++w == kMarkWords)
            return n;
        bits = crs[w];
    }
    std::size_t at = 64 * w + static_cast<std::size_t>(std::countr_zero(bits));
    return at < n ? at : n;
}

// The first CR or NUL in [p, end), or end when there is none.
inline const char* find_cr_or_nul(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    for (; p < end; p += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, nul)));
        if (hits != 0) {
            const char* hit = p + std::countr_zero(static_cast<unsigned>(hits));
            return hit < end ? hit : end;
        }
    }
    return end;
#else
    while (p < end && *p != '\r' && *p != '\0')
        ++p;
    return p;
#endif
}

} // namespace basic

#endif
