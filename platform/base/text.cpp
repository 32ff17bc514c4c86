#include "platform/base/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "platform/base/work_meter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wf {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

icu::StringPiece piece(std::string_view text) {
  return icu::StringPiece(text.data(), static_cast<int32_t>(text.size()));
}

// Decodes the code point at `index` and moves past it; an ill-formed
// sequence (its maximal subpart) gives U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& index) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data()) + index;
  int32_t length = static_cast<int32_t>(std::min<std::size_t>(text.size() - index, 4));
  int32_t offset = 0;
  UChar32 c = 0;
  U8_NEXT(bytes, offset, length, c);
  index += static_cast<std::size_t>(offset);
  return c < 0 ? replacementCharacter : static_cast<char32_t>(c);
}

// The break positions of extended grapheme clusters, as byte offsets. One
// ICU iterator per thread: creating one costs far more than using it. A walk
// made while another is under way on the thread (from a visitor) gets a
// copy of it.
class Graphemes {
 public:
  explicit Graphemes(std::string_view text) : iterator_(acquire()) {
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&text_, text.data(), static_cast<int64_t>(text.size()), &status);
    iterator_.setText(&text_, status);
  }
  ~Graphemes() {
    utext_close(&text_);
    if (!copy_) thread().inUse = false;
  }
  Graphemes(const Graphemes&) = delete;
  Graphemes& operator=(const Graphemes&) = delete;

  // BreakIterator::DONE (-1) at the end.
  int32_t first() { return iterator_.first(); }
  int32_t next() { return iterator_.next(); }
  bool isBoundary(std::size_t offset) { return iterator_.isBoundary(static_cast<int32_t>(offset)); }

 private:
  struct ThreadIterator {
    std::unique_ptr<icu::BreakIterator> iterator;
    bool inUse = false;
  };
  static ThreadIterator& thread() {
    thread_local ThreadIterator slot{[] {
      UErrorCode status = U_ZERO_ERROR;
      return std::unique_ptr<icu::BreakIterator>(
          icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }()};
    return slot;
  }
  icu::BreakIterator& acquire() {
    ThreadIterator& slot = thread();
    if (!slot.inUse) {
      slot.inUse = true;
      return *slot.iterator;
    }
    copy_.reset(slot.iterator->clone());
    return *copy_;
  }

  std::unique_ptr<icu::BreakIterator> copy_;
  icu::BreakIterator& iterator_;
  UText text_ = UTEXT_INITIALIZER;
};

// Calls visit(begin, end) for each character in order until it returns false,
// reading the text only as far as it walks.
//
// ASCII needs none of the iterator's rules: two ASCII characters are two
// characters, but CR LF, whatever came before them. So a run of ASCII is
// walked here, a byte ahead (the accent after an "e" belongs to it), and the
// iterator takes over at the first character that is not ASCII or is
// followed by a byte that is not, starting from the boundary before it: no
// rule looks back past an ASCII character, so starting there is exact.
template <class Visit>
void walkGraphemes(std::string_view text, Visit visit) {
  auto ascii = [&](std::size_t i) { return static_cast<unsigned char>(text[i]) < 0x80; };
  std::size_t start = 0;
  while (start < text.size() && ascii(start)) {
    std::size_t end = start + 1;
    if (text[start] == '\r' && end < text.size() && text[end] == '\n') {
      ++end;  // nothing continues a line feed
    } else if (end < text.size() && !ascii(end)) {
      break;
    }
    if (!visit(start, end)) return;
    start = end;
  }
  if (start == text.size()) return;
  Graphemes breaks(text.substr(start));
  int32_t begin = breaks.first();
  for (int32_t end = breaks.next(); end != icu::BreakIterator::DONE; begin = end, end = breaks.next()) {
    if (!visit(start + static_cast<std::size_t>(begin), start + static_cast<std::size_t>(end))) return;
  }
}

const icu::Normalizer2& nfcNormalizer() {
  static const icu::Normalizer2* normalizer = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFCInstance(status);
  }();
  return *normalizer;
}

// Whether every code point lies below U+0300, where the combining marks
// begin (Latin letters with precomposed accents, and the like). Such a text
// is in NFC: nothing there composes, and none of it changes under NFC. An
// ill-formed sequence reads as U+FFFD and so fails.
bool belowCombiningMarks(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    if (nextCodePoint(text, i) >= 0x300) return false;
  }
  return true;
}

}  // namespace

bool isNfc(std::string_view text) {
  if (isAscii(text) || belowCombiningMarks(text)) return true;
  UErrorCode status = U_ZERO_ERROR;
  bool normalized = nfcNormalizer().isNormalizedUTF8(piece(text), status);
  return U_SUCCESS(status) && normalized;
}

namespace {

// Holds the NFC form of a text, copying only when the text is not NFC yet.
class NfcView {
 public:
  explicit NfcView(std::string_view text) {
    if (isNfc(text)) {
      view_ = text;
    } else {
      owned_ = nfc(text);
      view_ = owned_;
    }
  }
  std::string_view view() const { return view_; }

 private:
  std::string owned_;
  std::string_view view_;
};

template <class InSet>
std::string_view trimLeadingCodePoints(std::string_view text, InSet inSet) {
  std::size_t index = 0;
  while (index < text.size()) {
    std::size_t next = index;
    if (!inSet(nextCodePoint(text, next))) break;
    index = next;
  }
  return text.substr(index);
}

template <class InSet>
std::string_view trimTrailingCodePoints(std::string_view text, InSet inSet) {
  std::size_t keep = 0;
  for (std::size_t index = 0; index < text.size();) {
    if (!inSet(nextCodePoint(text, index))) keep = index;
  }
  return text.substr(0, keep);
}

bool startsWithWhiteSpace(std::string_view text, std::size_t begin) {
  std::size_t index = begin;
  return isWhiteSpace(nextCodePoint(text, index));
}

}  // namespace

// ---- UTF-8, code points and UTF-16 ---------------------------------------

bool isValidUtf8(std::string_view bytes) {
  constexpr std::uint64_t highBits = 0x8080808080808080ull;
  for (std::size_t i = 0; i < bytes.size();) {
    // Runs of ASCII, the common case, eight bytes at a time.
    if (bytes.size() - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, 8);
      if ((word & highBits) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + i;
    int32_t length = static_cast<int32_t>(std::min<std::size_t>(bytes.size() - i, 4));
    int32_t offset = 0;
    UChar32 c = 0;
    U8_NEXT(p, offset, length, c);
    if (c < 0) return false;
    i += static_cast<std::size_t>(offset);
  }
  return true;
}

std::string decodeUtf8Lossy(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  for (std::size_t i = 0; i < bytes.size();) appendUtf8(out, nextCodePoint(bytes, i));
  return out;
}

std::u32string codePoints(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out.push_back(nextCodePoint(text, i));
  return out;
}

void appendUtf8(std::string& out, char32_t scalar) {
  if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) scalar = replacementCharacter;
  if (scalar < 0x80) {
    out += static_cast<char>(scalar);
  } else if (scalar < 0x800) {
    out += static_cast<char>(0xC0 | (scalar >> 6));
    out += static_cast<char>(0x80 | (scalar & 0x3F));
  } else if (scalar < 0x10000) {
    out += static_cast<char>(0xE0 | (scalar >> 12));
    out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (scalar & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (scalar >> 18));
    out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (scalar & 0x3F));
  }
}

std::optional<char32_t> firstCodePoint(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t index = 0;
  return nextCodePoint(text, index);
}

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = nextCodePoint(text, i);
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(static_cast<char16_t>(U16_LEAD(c)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t unit = units[i];
    if (U16_IS_LEAD(unit) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1])) {
      appendUtf8(out, static_cast<char32_t>(U16_GET_SUPPLEMENTARY(unit, units[i + 1])));
      ++i;
    } else {
      appendUtf8(out, U16_IS_SURROGATE(unit) ? replacementCharacter : unit);
    }
  }
  return out;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size();) length += nextCodePoint(text, i) < 0x10000 ? 1 : 2;
  return length;
}

std::optional<std::size_t> utf8OffsetOfUtf16(std::string_view text, std::size_t utf16Offset) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (units < utf16Offset && i < text.size()) units += nextCodePoint(text, i) < 0x10000 ? 1 : 2;
  if (units != utf16Offset) return std::nullopt;
  return i;
}

std::size_t utf16OffsetOfUtf8(std::string_view text, std::size_t utf8Offset) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = i;
    char32_t c = nextCodePoint(text, next);
    if (next > utf8Offset) break;
    units += c < 0x10000 ? 1 : 2;
    i = next;
  }
  return units;
}

// ---- Canonical equivalence and plain string order ------------------------

namespace {

// The NFC form of a text known not to be in NFC. Its bytes are the steps
// reported to this thread's WorkMeter, so a test sees how often texts are
// normalised again.
std::string normalizedToNfc(std::string_view text) {
  WorkMeter::report(text.size());
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  nfcNormalizer().normalizeUTF8(0, piece(text), sink, nullptr, status);
  if (U_FAILURE(status)) return std::string(text);
  return out;
}

}  // namespace

std::string nfc(std::string_view text) {
  if (isNfc(text)) return std::string(text);
  return normalizedToNfc(text);
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  return canonicalCompare(a, b) == std::strong_ordering::equal;
}

std::strong_ordering canonicalCompare(std::string_view a, std::string_view b) {
  if (a == b) return std::strong_ordering::equal;
  // UTF-8 byte order is code point order; string_view compares bytes unsigned.
  return NfcView(a).view() <=> NfcView(b).view();
}

bool canonicalLess(std::string_view a, std::string_view b) { return canonicalCompare(a, b) < 0; }

std::vector<std::size_t> canonicalOrder(const std::vector<std::string_view>& texts) {
  // Texts in NFC already (nearly all) are compared where they lie; only the
  // others are copied, each once.
  std::vector<std::string> normalized(texts.size());
  std::vector<std::string_view> folded(texts.begin(), texts.end());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!isNfc(texts[i])) folded[i] = normalized[i] = normalizedToNfc(texts[i]);
  }
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // UTF-8 byte order is code point order; string_view compares bytes unsigned.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return folded[a] < folded[b]; });
  return order;
}

// ---- Characters ----------------------------------------------------------

std::size_t graphemeCount(std::string_view text) {
  std::size_t count = 0;
  walkGraphemes(text, [&](std::size_t, std::size_t) {
    ++count;
    return true;
  });
  return count;
}

std::string_view graphemePrefix(std::string_view text, std::size_t count) {
  // Each character takes a byte at least.
  if (count >= text.size()) return text;
  std::size_t end = 0;
  std::size_t taken = 0;
  if (count == 0) return text.substr(0, 0);
  walkGraphemes(text, [&](std::size_t, std::size_t characterEnd) {
    end = characterEnd;
    return ++taken < count;
  });
  return text.substr(0, end);
}

std::string_view graphemePrefixWithinBytes(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // Whether a character ends at the bound depends on the code point that
  // begins there (up to four bytes) and on nothing after it, so the walk
  // reads that far and no further: a character of thousands of marks that
  // the bound splits is not read whole.
  const std::string_view read = text.substr(0, maxBytes + 4);
  std::size_t end = 0;
  walkGraphemes(read, [&](std::size_t, std::size_t characterEnd) {
    if (characterEnd > maxBytes) return false;
    end = characterEnd;
    return true;
  });
  return text.substr(0, end);
}

std::vector<std::string_view> graphemes(std::string_view text) {
  std::vector<std::string_view> out;
  walkGraphemes(text, [&](std::size_t begin, std::size_t end) {
    out.push_back(text.substr(begin, end - begin));
    return true;
  });
  return out;
}

void detail::forEachGrapheme(std::string_view text, bool (*visit)(void* visitor, std::string_view character),
                             void* visitor) {
  walkGraphemes(text, [&](std::size_t begin, std::size_t end) { return visit(visitor, text.substr(begin, end - begin)); });
}

// ---- What one line shows -------------------------------------------------

namespace {

// The first maxCharacters characters of a text, fewer where they would pass
// maxBytes bytes, reading no byte past the first maxBytes.
std::string_view charactersWithinReadBound(std::string_view text, std::size_t maxBytes, std::size_t maxCharacters) {
  if (text.size() <= maxBytes) return graphemePrefix(text, maxCharacters);
  // Only the first maxBytes are read, ending where a code point ends: a
  // sequence the bound splits is left out whole.
  std::size_t readable = maxBytes;
  for (std::size_t back = 1; back <= 3 && back <= readable; ++back) {
    const auto byte = static_cast<unsigned char>(text[readable - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) readable -= back;
    break;
  }
  const std::string_view read = text.substr(0, readable);
  // Every character of what was read is whole but perhaps the last, which
  // the next code point (a combining mark, a joiner) may continue: it is
  // kept only when enough characters follow it.
  std::size_t taken = 0;
  std::size_t end = 0;
  std::size_t lastStart = 0;
  walkGraphemes(read, [&](std::size_t begin, std::size_t characterEnd) {
    if (taken == maxCharacters) return false;
    ++taken;
    lastStart = begin;
    end = characterEnd;
    return true;
  });
  if (end == read.size()) end = lastStart;
  return text.substr(0, end);
}

// `shown`, the start of `text`, followed by "…" when the text goes on.
std::string withEllipsisForTheRest(std::string_view text, std::string_view shown) {
  std::string out(shown);
  if (shown.size() < text.size()) out += "\u2026";
  return out;
}

}  // namespace

std::string_view linePrefix(std::string_view text) {
  return charactersWithinReadBound(text, linePrefixBytes, linePrefixCharacters);
}

std::string lineText(std::string_view text) { return withEllipsisForTheRest(text, linePrefix(text)); }

std::string_view collapsibleLinePrefix(std::string_view text) {
  return charactersWithinReadBound(text, linePrefixBytes, std::numeric_limits<std::size_t>::max());
}

std::string collapsibleLineText(std::string_view text) {
  return withEllipsisForTheRest(text, collapsibleLinePrefix(text));
}

std::string_view shownLinesPrefix(std::string_view text) {
  std::size_t breaks = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const auto byte = static_cast<unsigned char>(text[at]);
    const char32_t c = byte < 0x80 ? (++at, char32_t(byte)) : nextCodePoint(text, at);
    if (!isNewline(c)) continue;
    if (++breaks == shownTextLines) return text.substr(0, start);
    if (c == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
  return text;
}

std::string shownLinesText(std::string_view text) { return withEllipsisForTheRest(text, shownLinesPrefix(text)); }

// ---- Case and searching --------------------------------------------------

std::string lowercased(std::string_view text) {
  // Below U+0300 the full lower-case mapping is the simple one of each code
  // point, except for the three whose mapping grows or leaves the range; such
  // a code point is written in two bytes, as is its lower case. So a text of
  // those is lower-cased in place, ASCII byte by byte.
  std::string out(text);
  bool simple = true;
  for (std::size_t i = 0; i < out.size() && simple;) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (byte < 0x80) {
      if (byte >= 'A' && byte <= 'Z') out[i] = static_cast<char>(byte - 'A' + 'a');
      ++i;
      continue;
    }
    std::size_t next = i;
    const char32_t c = nextCodePoint(text, next);
    const auto lower = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    simple = c < 0x300 && c != 0x130 && c != 0x23A && c != 0x23E && next - i == 2 && lower >= 0x80 && lower < 0x800;
    if (simple) {
      out[i] = static_cast<char>(0xC0 | (lower >> 6));
      out[i + 1] = static_cast<char>(0x80 | (lower & 0x3F));
    }
    i = next;
  }
  if (simple) return out;
  out.clear();
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToLower("", 0, piece(text), sink, nullptr, status);
  if (U_FAILURE(status)) return std::string(text);
  return out;
}

std::string uppercased(std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToUpper("", 0, piece(text), sink, nullptr, status);
  if (U_FAILURE(status)) return std::string(text);
  return out;
}

namespace {

// Whether a character boundary lies between the code points before and at
// `offset` (inside the text), when that is plain without the full rules of
// UAX #29: the two sides are ordinary characters or controls, which break
// from each other (except CR LF); anything that joins (marks, joiners,
// prefixes, Hangul jamo, regional indicators) leaves it to the iterator.
std::optional<bool> plainBoundary(std::string_view text, std::size_t offset) {
  std::size_t start = offset - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  std::size_t index = start;
  const char32_t before = nextCodePoint(text, index);
  index = offset;
  const char32_t after = nextCodePoint(text, index);
  if (before == U'\r' && after == U'\n') return false;
  auto simple = [](char32_t c) {
    const auto kind = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_OTHER || kind == U_GCB_CONTROL || kind == U_GCB_CR || kind == U_GCB_LF;
  };
  if (simple(before) && simple(after)) return true;
  return std::nullopt;
}

// The next occurrence of a non-empty n in h at or after `from`. Sixteen
// places at a time are tested for n's first and last byte together, and
// only those are compared in full: much faster than a scan for the first
// byte where that byte is common, as letters in prose are.
std::size_t findBytes(std::string_view h, std::string_view n, std::size_t from) {
  const std::size_t k = n.size();
  if (from > h.size() || h.size() - from < k) return std::string_view::npos;
  if (k == 1) {
    const void* found = std::memchr(h.data() + from, n[0], h.size() - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - h.data()) : std::string_view::npos;
  }
  const char* p = h.data();
  const std::size_t starts = h.size() - k + 1;  // every possible start is below
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(n.front());
  const __m128i last = _mm_set1_epi8(n.back());
  for (; i + 16 <= starts; i += 16) {
    const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k - 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(atFirst, first), _mm_cmpeq_epi8(atLast, last))));
    for (; mask != 0; mask &= mask - 1) {
      const auto at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      if (std::memcmp(p + at + 1, n.data() + 1, k - 2) == 0) return at;
    }
  }
#endif
  for (; i < starts; ++i)
    if (p[i] == n.front() && std::memcmp(p + i, n.data(), k) == 0) return i;
  return std::string_view::npos;
}

// contains() for two texts in NFC.
bool containsNormalised(std::string_view h, std::string_view n) {
  if (n.empty()) return true;
  std::size_t at = findBytes(h, n, 0);
  if (at == std::string_view::npos) return false;
  // The iterator is dear to set up: made only for a neighbour that is not plain.
  std::optional<Graphemes> breaks;
  auto isBoundary = [&](std::size_t offset) {
    if (offset == 0 || offset >= h.size()) return true;
    if (auto plain = plainBoundary(h, offset)) return *plain;
    if (!breaks) breaks.emplace(h);
    return breaks->isBoundary(offset);
  };
  for (; at != std::string_view::npos; at = findBytes(h, n, at + 1)) {
    if (isBoundary(at) && isBoundary(at + n.size())) return true;
  }
  return false;
}

}  // namespace

bool contains(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  NfcView hay(haystack);
  NfcView pin(needle);
  return containsNormalised(hay.view(), pin.view());
}

bool containsInNfc(std::string_view nfcHaystack, std::string_view nfcNeedle) {
  return containsNormalised(nfcHaystack, nfcNeedle);
}

bool lowercasedContains(std::string_view haystack, std::string_view needle) {
  return contains(lowercased(haystack), lowercased(needle));
}

// ---- White space ---------------------------------------------------------

bool isSpaceOrTab(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

bool isWhiteSpaceOrNewline(char32_t c) {
  if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
  auto type = u_charType(static_cast<UChar32>(c));
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool isWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

std::string_view trimSpacesAndTabs(std::string_view text) {
  return trimTrailingSpacesAndTabs(trimLeadingSpacesAndTabs(text));
}
std::string_view trimLeadingSpacesAndTabs(std::string_view text) { return trimLeadingCodePoints(text, isSpaceOrTab); }
std::string_view trimTrailingSpacesAndTabs(std::string_view text) {
  return trimTrailingCodePoints(text, isSpaceOrTab);
}

std::string_view trimWhiteSpaceAndNewlines(std::string_view text) {
  return trimTrailingWhiteSpaceAndNewlines(trimLeadingWhiteSpaceAndNewlines(text));
}
std::string_view trimLeadingWhiteSpaceAndNewlines(std::string_view text) {
  return trimLeadingCodePoints(text, isWhiteSpaceOrNewline);
}
std::string_view trimTrailingWhiteSpaceAndNewlines(std::string_view text) {
  return trimTrailingCodePoints(text, isWhiteSpaceOrNewline);
}

std::string_view trimWhiteSpace(std::string_view text) { return trimTrailingWhiteSpace(trimLeadingWhiteSpace(text)); }

std::string_view trimLeadingWhiteSpace(std::string_view text) {
  std::size_t start = text.size();
  walkGraphemes(text, [&](std::size_t begin, std::size_t) {
    if (startsWithWhiteSpace(text, begin)) return true;
    start = begin;
    return false;
  });
  return text.substr(start);
}

std::string_view trimTrailingWhiteSpace(std::string_view text) {
  std::size_t keep = 0;
  walkGraphemes(text, [&](std::size_t begin, std::size_t end) {
    if (!startsWithWhiteSpace(text, begin)) keep = end;
    return true;
  });
  return text.substr(0, keep);
}

std::vector<std::string_view> splitAtWhiteSpace(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t pieceStart = 0;
  bool inPiece = false;
  walkGraphemes(text, [&](std::size_t begin, std::size_t) {
    bool white = startsWithWhiteSpace(text, begin);
    if (white && inPiece) {
      pieces.push_back(text.substr(pieceStart, begin - pieceStart));
      inPiece = false;
    } else if (!white && !inPiece) {
      pieceStart = begin;
      inPiece = true;
    }
    return true;
  });
  if (inPiece) pieces.push_back(text.substr(pieceStart));
  return pieces;
}

std::string collapseWhiteSpace(std::string_view text) {
  std::string collapsed = join(splitAtWhiteSpace(text), " ");
  // A piece that begins with combining marks (they followed a tab, say)
  // hands them to the space it is joined with, which is then a white-space
  // character of its own, at the end or inside: collapsing again drops it.
  // Every pass that changes the text shortens it, so this ends.
  for (;;) {
    std::string again = join(splitAtWhiteSpace(collapsed), " ");
    if (again == collapsed) return collapsed;
    collapsed = std::move(again);
  }
}

bool isBlank(std::string_view text) { return trimLeadingWhiteSpace(text).empty(); }

// ---- Lines and plain splitting -------------------------------------------

namespace {

// Calls visit(line) with each line between newline characters, in order.
template <class Visit>
void forEachLine(std::string_view text, Visit&& visit) {
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::size_t breakLength = 0;
    if (byte >= 0x0A && byte <= 0x0D) {
      breakLength = (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
      breakLength = 2;  // NEL
    } else if (byte == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      breakLength = 3;  // LINE SEPARATOR, PARAGRAPH SEPARATOR
    }
    if (breakLength == 0) {
      ++i;
      continue;
    }
    visit(text.substr(lineStart, i - lineStart));
    i += breakLength;
    lineStart = i;
  }
  visit(text.substr(lineStart));
}

}  // namespace

std::vector<std::string_view> splitLines(std::string_view text) {
  // Counted first: a text of line breaks has as many lines as bytes, and a
  // list grown line by line holds three times its size as it moves.
  std::size_t count = 0;
  forEachLine(text, [&count](std::string_view) { ++count; });
  std::vector<std::string_view> lines;
  lines.reserve(count);
  forEachLine(text, [&lines](std::string_view line) { lines.push_back(line); });
  return lines;
}

std::vector<std::string_view> splitAtLineFeeds(std::string_view text) { return splitOn(text, "\n"); }

std::vector<std::string_view> splitOn(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string join(const std::vector<std::string_view>& pieces, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += separator;
    out += pieces[i];
  }
  return out;
}

std::string replacingAll(std::string_view text, std::string_view target, std::string_view replacement) {
  if (target.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(target); at != std::string_view::npos; at = text.find(target, start)) {
    out.append(text, start, at - start);
    out += replacement;
    start = at + target.size();
  }
  out.append(text, start);
  return out;
}

// ---- Order for people ----------------------------------------------------

namespace {

// Collators by locale; their const calls may run on several threads.
std::shared_ptr<const icu::Collator> standardCollator(const Locale& locale) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const icu::Collator>> collators;
  std::lock_guard lock(mutex);
  auto& slot = collators[locale.identifier()];
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(locale.identifier().c_str()), status));
    if (U_FAILURE(status) || !collator) {
      status = U_ZERO_ERROR;
      collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (collator) {
      collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
      collator->setStrength(icu::Collator::TERTIARY);
    }
    slot = std::move(collator);
  }
  return slot;
}

}  // namespace

std::weak_ordering localizedStandardCompare(std::string_view a, std::string_view b, const Locale& locale) {
  auto collator = standardCollator(locale);
  if (!collator) return canonicalCompare(a, b);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult result = collator->compareUTF8(piece(a), piece(b), status);
  if (U_FAILURE(status)) return canonicalCompare(a, b);
  if (result == UCOL_LESS) return std::weak_ordering::less;
  if (result == UCOL_GREATER) return std::weak_ordering::greater;
  return std::weak_ordering::equivalent;
}

}  // namespace wf
