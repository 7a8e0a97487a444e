// Which entries of a matrix row are links, as a 100-bit mask. The SSE2 form is what x86-64 builds
// use; the portable form serves other processors and is checked against it in the tests.
#pragma once

#include <cstdint>

#include "uflgen/generator.h"

#if defined(__SSE2__) || defined(_M_X64)
#define UFLGEN_HAVE_SSE2 1
#include <emmintrin.h>
#endif

namespace uflgen {

struct RowMask {
    std::uint64_t low = 0;   // clients 1..64
    std::uint64_t high = 0;  // clients 65..100

    friend bool operator==(const RowMask&, const RowMask&) = default;
};

inline RowMask PortableRowLinkMask(const std::int32_t* row) noexcept {
    static_assert(kClients == 100, "the link masks are laid out for 100 clients");
    RowMask mask;
    for (int j = 0; j < kClients; ++j) {
        const auto bit = static_cast<std::uint64_t>(row[j] < InfiniteCost);
        if (j < 64) {
            mask.low |= bit << j;
        } else {
            mask.high |= bit << (j - 64);
        }
    }
    return mask;
}

#ifdef UFLGEN_HAVE_SSE2
inline RowMask Sse2RowLinkMask(const std::int32_t* row) noexcept {
    // Sixteen entries at a time: four compares packed down to one byte per entry.
    const __m128i limit = _mm_set1_epi32(InfiniteCost);
    auto below = [&limit](const std::int32_t* p) {
        return _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), limit);
    };
    auto sixteen = [&below](const std::int32_t* p) {
        const __m128i low8 = _mm_packs_epi32(below(p), below(p + 4));
        const __m128i high8 = _mm_packs_epi32(below(p + 8), below(p + 12));
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low8, high8))));
    };
    RowMask mask;
    mask.low = sixteen(row) | sixteen(row + 16) << 16 | sixteen(row + 32) << 32 | sixteen(row + 48) << 48;
    const auto lastFour =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(below(row + 96)))));
    mask.high = sixteen(row + 64) | sixteen(row + 80) << 16 | lastFour << 32;
    return mask;
}
#endif

inline RowMask RowLinkMask(const std::int32_t* row) noexcept {
#ifdef UFLGEN_HAVE_SSE2
    return Sse2RowLinkMask(row);
#else
    return PortableRowLinkMask(row);
#endif
}

}  // namespace uflgen
