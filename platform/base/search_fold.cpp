#include "platform/base/search_fold.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf8.h>

#include "platform/base/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wf {

namespace {

// A code point that no neighbour changes under NFC and that changes none:
// a text of such code points is in NFC (its quick check says so).
bool plainlyNfc(char32_t c) {
  const auto point = static_cast<UChar32>(c);
  return u_getIntPropertyValue(point, UCHAR_NFC_QUICK_CHECK) == UNORM_YES && u_getCombiningClass(point) == 0;
}

// The fold of each two-byte code point (U+0080 to U+07FF) in a plain text:
// the two-byte code point it becomes (itself where lower-casing keeps it),
// or 0 where the text needs the full rules, because its lower case is
// longer, depends on its neighbours (the final sigma) or is not plainly in
// NFC (a combining mark). Taken from the full mapping once.
const std::array<char16_t, 0x800>& twoByteFolds() {
  static const std::array<char16_t, 0x800> folds = [] {
    std::array<char16_t, 0x800> table{};
    for (char32_t c = 0x80; c < 0x800; ++c) {
      std::string alone;
      appendUtf8(alone, c);
      const std::string lower = lowercased(alone);
      if (lower.size() != 2) continue;
      // After a letter and before one, at the end and in the middle.
      if (lowercased("A" + alone) != "a" + lower || lowercased(alone + "A") != lower + "a" ||
          lowercased("A" + alone + "A") != "a" + lower + "a")
        continue;
      const char32_t folded = static_cast<char32_t>(((lower[0] & 0x1F) << 6) | (lower[1] & 0x3F));
      if (plainlyNfc(folded)) table[c] = static_cast<char16_t>(folded);
    }
    return table;
  }();
  return folds;
}

// A code point of three or four bytes that a plain text keeps as it is: no
// lower case of its own (the property takes in the simple mapping as well
// as the full one), and plainly in NFC.
bool keptByFold(UChar32 c) {
  return !u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_LOWERCASED) && plainlyNfc(static_cast<char32_t>(c));
}

}  // namespace

std::string lowercasedNfc(std::string_view text) {
  std::string out;
  bool plain = false;
  // The room the callback is told of can be more than was asked for.
  out.resize_and_overwrite(text.size(), [&](char* data, std::size_t) {
    plain = lowercasedNfcInPlace(text, data);
    return plain ? text.size() : 0;
  });
  if (plain) return out;
  // Mostly in NFC already: then kept as it is, not copied again.
  std::string lowered = lowercased(text);
  if (isNfc(lowered)) return lowered;
  return nfc(lowered);
}

bool lowercasedNfcInPlace(std::string_view text, char* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const std::array<char16_t, 0x800>& folds = twoByteFolds();
  std::size_t i = 0;
  while (i < size) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: every ASCII capital among them lowered, and
    // the bytes up to the first that is not ASCII taken.
    if (size - i >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      const __m128i capitals =
          _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_add_epi8(bytes, _mm_and_si128(capitals, _mm_set1_epi8(0x20))));
      const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
      if (high == 0) {
        i += 16;
        continue;
      }
      i += static_cast<std::size_t>(__builtin_ctz(high));
    }
#endif
    const unsigned char byte = in[i];
    if (byte < 0x80) {
      out[i] = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
      ++i;
      continue;
    }
    const auto length = static_cast<int32_t>(std::min<std::size_t>(size - i, 4));
    int32_t offset = 0;
    UChar32 c = 0;
    U8_NEXT(in + i, offset, length, c);
    if (c < 0) return false;
    if (c < 0x800) {
      const char16_t folded = folds[static_cast<std::size_t>(c)];
      if (folded == 0) return false;
      out[i] = static_cast<char>(0xC0 | (folded >> 6));
      out[i + 1] = static_cast<char>(0x80 | (folded & 0x3F));
    } else {
      if (!keptByFold(c)) return false;
      std::memcpy(out + i, in + i, static_cast<std::size_t>(offset));
    }
    i += static_cast<std::size_t>(offset);
  }
  return true;
}

}  // namespace wf
