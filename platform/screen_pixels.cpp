/*
 * Turns COLORREF pixels into opaque 32-bit screen pixels, singly or eight at a time. ToScreenOrder
 * picks the path on each call, and the vector path hands its leftover pixels to the portable one,
 * so both must give identical results. Builds without the AVX2 code still define
 * ToScreenOrderAvx2, as a plain call of the portable path.
 */
#include "platform/screen_pixels.h"

#include "cpu/cpu_features.h"

#if MOTTLE_HAVE_AVX2_PATHS
#include <immintrin.h>
#endif

namespace {

constexpr std::uint32_t OPAQUE = 0xFF000000u;

// 0x00332211 becomes 0xFF112233; the source's top byte is dropped.
std::uint32_t ScreenPixel(COLORREF c) {
  return OPAQUE | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace

void ToScreenOrderPortable(const COLORREF* from, std::uint32_t* to, int count) {
  for (int k = 0; k < count; ++k) to[k] = ScreenPixel(from[k]);
}

bool ScreenOrderHasAvx2() {
  return UseAvx2Paths();
}

#if MOTTLE_HAVE_AVX2_PATHS
// Each pixel's bytes 0 and 2 swapped by one byte shuffle, the top byte replaced by the opaque
// one; the pixels that do not fill a whole vector go the portable way.
__attribute__((target("avx2"))) void ToScreenOrderAvx2(const COLORREF* from, std::uint32_t* to,
                                                       int count) {
  // An index of -1 writes a zero byte, which the OR then fills with 0xFF. The pattern appears
  // twice because the shuffle works within each 128-bit half.
  const __m256i swap = _mm256_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1, 2,
                                        1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(OPAQUE));
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + k));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k),
                        _mm256_or_si256(_mm256_shuffle_epi8(v, swap), opaque));
  }
  // For a count of 19 the loop stops at k = 16 and three pixels are left for this call.
  ToScreenOrderPortable(from + k, to + k, count - k);
}
#else
void ToScreenOrderAvx2(const COLORREF* from, std::uint32_t* to, int count) {
  ToScreenOrderPortable(from, to, count);
}
#endif

void ToScreenOrder(const COLORREF* from, std::uint32_t* to, int count) {
  if (UseAvx2Paths()) {
    ToScreenOrderAvx2(from, to, count);
  } else {
    ToScreenOrderPortable(from, to, count);
  }
}
