/*
 * Marks the CRs of one 512-byte buffer in eight 64-bit words and tells, from the same pass,
 * whether a NUL or a Ctrl-Z occurs. mark_buffer takes the AVX2 loop where the processor has it,
 * else the portable one; both give the same marks and answer. Neither loop stops early, so all of
 * crs is written whatever the answer.
 */
#include "basic/line_scan.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define BASIC_SCAN_AVX2 1
#endif

namespace basic {

namespace {

// One pass, 64 bytes at a time: the CRs into a word of marks, and the least
// of min(b, b ^ Ctrl-Z) over all bytes, which is 0 only where a byte is a
// NUL or a Ctrl-Z.
bool mark_portably(const char* p, std::uint64_t* crs) {
#if defined(__SSE2__)
    const __m128i cr_byte = _mm_set1_epi8('\r');
    const __m128i z_byte = _mm_set1_epi8('\x1a');
    // All bits set is the largest unsigned byte, so the first minimum replaces it.
    __m128i least = _mm_set1_epi8(-1);
    for (std::size_t w = 0; w < kMarkWords; ++w, p += 64) {
        std::uint64_t cr = 0;
        for (int part = 0; part < 4; ++part) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
            // A CR at byte 37 of the block is bit 5 of part 2, shifted by 32 to bit 37.
            cr |= static_cast<std::uint64_t>(
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr_byte))))
                  << (16 * part);
            least = _mm_min_epu8(least, _mm_min_epu8(bytes, _mm_xor_si128(bytes, z_byte)));
        }
        crs[w] = cr;
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0;
#else
    bool rare = false;
    for (std::size_t w = 0; w < kMarkWords; ++w, p += 64) {
        std::uint64_t cr = 0;
        for (int i = 0; i < 64; ++i) {
            cr |= static_cast<std::uint64_t>(p[i] == '\r') << i;
            rare = rare || p[i] == '\0' || p[i] == '\x1a';
        }
        crs[w] = cr;
    }
    return rare;
#endif
}

#if defined(BASIC_SCAN_AVX2)
// The same with 32 bytes at a time, where the processor has them.
__attribute__((target("avx2"))) bool mark_wide(const char* p, std::uint64_t* crs) {
    const __m256i cr_byte = _mm256_set1_epi8('\r');
    const __m256i z_byte = _mm256_set1_epi8('\x1a');
    __m256i least = _mm256_set1_epi8(-1);
    for (std::size_t w = 0; w < kMarkWords; ++w, p += 64) {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        // Through unsigned, because a CR at byte 31 makes the mask a negative int, and widening
        // that would set bits 32 to 63 too.
        auto low_crs = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr_byte)));
        auto high_crs =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr_byte)));
        crs[w] = low_crs | static_cast<std::uint64_t>(high_crs) << 32;
        least = _mm256_min_epu8(least, _mm256_min_epu8(low, _mm256_xor_si256(low, z_byte)));
        least = _mm256_min_epu8(least, _mm256_min_epu8(high, _mm256_xor_si256(high, z_byte)));
    }
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(least, _mm256_setzero_si256())) != 0;
}

// Asked once at start-up; until then it reads false and the portable loop serves.
const bool kWide = __builtin_cpu_supports("avx2");
#endif

} // namespace

bool mark_buffer(const char* p, std::uint64_t* crs) {
#if defined(BASIC_SCAN_AVX2)
    if (kWide)
        return mark_wide(p, crs);
#endif
    return mark_portably(p, crs);
}

} // namespace basic
