#pragma once
// The bytes of a JSON string literal, for the writer (json_string.h) and the
// reader (json_reader.h) alike: which bytes stand as they are, which UTF-8
// is well formed, and the short escapes of the rest.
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

namespace json_escapes_detail {

inline bool stopsRun(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\' || byte >= 0x80; }

// Whether none of the eight bytes at `p` ends a run.
inline bool plainWord(const char* p) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t highBits = 0x8080808080808080ull;
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  auto hasZeroByte = [&](std::uint64_t x) { return ((x - ones) & ~x & highBits) != 0; };
  // Exact as a whole, though not as to which byte: a borrow can only come
  // from a lower byte that is itself below 0x20.
  const bool control = ((word - ones * 0x20) & ~word & highBits) != 0;
  return (word & highBits) == 0 && !control && !hasZeroByte(word ^ (ones * '"')) && !hasZeroByte(word ^ (ones * '\\'));
}

}  // namespace json_escapes_detail

// How many bytes from `p` on, up to `available`, are plain ASCII that
// stands in a string literal as it is: no double quote, backslash, control
// character or byte beyond ASCII (which the caller checks as UTF-8, one
// character at a time). Many bytes at a time; inline, as it runs over every
// stretch of every string read or written.
inline std::size_t jsonPlainRun(const char* p, std::size_t available) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  for (; available - i >= 16; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // As signed bytes, controls and every byte beyond ASCII are below 0x20.
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                       _mm_cmplt_epi8(bytes, space));
    if (const int mask = _mm_movemask_epi8(stops); mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  while (available - i >= 8 && json_escapes_detail::plainWord(p + i)) i += 8;
  while (i < available && !json_escapes_detail::stopsRun(static_cast<unsigned char>(p[i]))) ++i;
  return i;
}

// The length of the well-formed UTF-8 sequence of a character beyond ASCII
// at `p` (shortest form, no surrogates, at most U+10FFFF); 0 when
// ill-formed. Both the reader and the writer take text by this rule.
inline std::size_t jsonUtf8SequenceLength(const unsigned char* p, std::size_t available) {
  auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return i < available && p[i] >= low && p[i] <= high;
  };
  const unsigned char lead = p[0];
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return continuation(1, low, high) && continuation(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

}  // namespace wf
