#include "platform/base/json_escapes.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wf {
namespace {

bool stopsRun(unsigned char byte, JsonNonAscii nonAscii) {
  return byte < 0x20 || byte == '"' || byte == '\\' || (byte >= 0x80 && nonAscii == JsonNonAscii::stops);
}

// Whether none of the eight bytes at `p` ends a run.
bool plainWord(const char* p, JsonNonAscii nonAscii) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t highBits = 0x8080808080808080ull;
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  auto hasZeroByte = [&](std::uint64_t x) { return ((x - ones) & ~x & highBits) != 0; };
  // Exact as a whole, though not as to which byte: a borrow can only come
  // from a lower byte that is itself below 0x20.
  const bool control = ((word - ones * 0x20) & ~word & highBits) != 0;
  const bool beyondAscii = nonAscii == JsonNonAscii::stops && (word & highBits) != 0;
  return !beyondAscii && !control && !hasZeroByte(word ^ (ones * '"')) && !hasZeroByte(word ^ (ones * '\\'));
}

}  // namespace

std::size_t jsonPlainRun(const char* p, std::size_t available, JsonNonAscii nonAscii) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i belowSpace = _mm_set1_epi8(0x1F);
  for (; available - i >= 16; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // As signed bytes, controls and every byte beyond ASCII are below 0x20;
    // as unsigned ones, a byte is a control when the least of it and 0x1F
    // is itself.
    const __m128i low = nonAscii == JsonNonAscii::stops ? _mm_cmplt_epi8(bytes, space)
                                                        : _mm_cmpeq_epi8(_mm_min_epu8(bytes, belowSpace), bytes);
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), low);
    if (const int mask = _mm_movemask_epi8(stops); mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  while (available - i >= 8 && plainWord(p + i, nonAscii)) i += 8;
  while (i < available && !stopsRun(static_cast<unsigned char>(p[i]), nonAscii)) ++i;
  return i;
}

}  // namespace wf
