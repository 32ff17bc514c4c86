#pragma once
// The bytes of a JSON string literal, for the writer (json_string.h) and the
// reader (json_reader.h) alike: which bytes stand as they are, and the short
// escapes of the rest.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wf {

// The short escapes: the letter after the backslash and the byte it stands
// for. The writer writes the first six for their bytes ("/" it writes as it
// is, and other controls as \u00xx); the reader takes all eight.
struct JsonShortEscape {
  char letter;
  char byte;
};
inline constexpr JsonShortEscape jsonShortEscapes[] = {{'"', '"'},  {'\\', '\\'}, {'b', '\b'}, {'f', '\f'},
                                                       {'n', '\n'}, {'r', '\r'},  {'t', '\t'}, {'/', '/'}};

// The byte a short escape's letter stands for; 0 for a letter that has none.
constexpr char jsonUnescaped(char letter) {
  for (const JsonShortEscape& escape : jsonShortEscapes)
    if (escape.letter == letter) return escape.byte;
  return 0;
}

// The letter the writer escapes `byte` with; 0 for a byte written as it is
// or (a control without a short escape) as \u00xx.
constexpr char jsonEscapeLetter(char byte) {
  for (const JsonShortEscape& escape : jsonShortEscapes)
    if (escape.byte == byte && escape.letter != '/') return escape.letter;
  return 0;
}

// Whether a byte beyond ASCII ends a run: the reader checks such bytes as
// UTF-8 one character at a time; the writer has checked the text whole.
enum class JsonNonAscii { stops, passes };

namespace json_escapes_detail {

inline bool stopsRun(unsigned char byte, JsonNonAscii nonAscii) {
  return byte < 0x20 || byte == '"' || byte == '\\' || (byte >= 0x80 && nonAscii == JsonNonAscii::stops);
}

// Whether none of the eight bytes at `p` ends a run.
inline bool plainWord(const char* p, JsonNonAscii nonAscii) {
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

}  // namespace json_escapes_detail

// How many bytes from `p` on, up to `available`, stand in a string literal
// as they are: no double quote, backslash or control character (and, when
// they stop, no byte beyond ASCII). Many bytes at a time; inline, as the
// reader calls it for every stretch of every string.
inline std::size_t jsonPlainRun(const char* p, std::size_t available, JsonNonAscii nonAscii) {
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
  while (available - i >= 8 && json_escapes_detail::plainWord(p + i, nonAscii)) i += 8;
  while (i < available && !json_escapes_detail::stopsRun(static_cast<unsigned char>(p[i]), nonAscii)) ++i;
  return i;
}

}  // namespace wf
