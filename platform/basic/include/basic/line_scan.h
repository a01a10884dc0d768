#ifndef BASIC_LINE_SCAN_H
#define BASIC_LINE_SCAN_H

// The search that splits a buffer into lines: where the next CR or NUL is.

#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace basic {

// Bytes a buffer must hold after its data for find_cr_or_nul, which looks
// at 16 bytes at a time.
constexpr std::size_t kScanSlack = 16;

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
            const char* hit = p + __builtin_ctz(static_cast<unsigned>(hits));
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
