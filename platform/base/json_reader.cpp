/*
 * Reads JSON text in a single forward pass without building a tree: the caller asks for the next
 * member name, element or value, and the position at_ moves past what was taken. Entering an
 * object or array is followed by repeated calls to nextKey or nextElement until they report the
 * end, with each value read or skipped in between. Syntax failures go through fail, which keeps
 * the first one in error_ for later calls to return. Mismatched record kinds and members are
 * returned without being kept there, so the reader can go on after them. Strings without escapes
 * are handed out as views into the text, others as views into a scratch buffer.
 */
#include "platform/base/json_reader.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include <charconv>

#include "platform/base/json_escapes.h"
#include "platform/base/hex_digit.h"
#include "platform/base/text.h"

namespace wf {
namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Takes exactly four hex digits from `at`, highest first, so "00e9" gives 0xE9. Fewer than four
// bytes left, or any other character, gives none.
std::optional<unsigned> hexCodeUnit(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int digit = hexDigitValue(text[i]);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<unsigned>(digit);
  }
  return value;
}

// The value of a plain decimal ("-"? digits ("." digits)?, as scanned) when
// it can be had exactly without a general conversion: at most 15 digits in
// all make an integer that a double holds exactly, and one division by a
// power of ten a double also holds exactly (up to 10^22) rounds once, as a
// correct conversion does. Timestamps, written as the shortest text that
// reads back to their double, nearly all take this way; any other text is
// left to the general conversion.
std::optional<double> exactShortDecimal(const char* first, const char* last) {
  const bool negative = *first == '-';
  if (negative) ++first;
  std::uint64_t digits = 0;
  int count = 0;
  // -1 until the point is seen, then the number of digits after it. For "-12.5", digits ends as
  // 125 and fraction as 1, so the result is 125 / 10, negated.
  int fraction = -1;
  for (const char* p = first; p != last; ++p) {
    if (*p == '.') {
      fraction = 0;
      continue;
    }
    // Leading zeros count too, which can only send a text to the general conversion needlessly.
    // The limit also keeps `fraction` inside the table below.
    if (++count > 15) return std::nullopt;
    digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (fraction >= 0) ++fraction;
  }
  static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double value = static_cast<double>(digits);
  if (fraction > 0) value /= powersOfTen[fraction];
  return negative ? -value : value;
}

// strtod in the "C" locale, whatever locale the process runs in.
double strtodPosix(const std::string& token) {
  // Created on first use and kept for the life of the process, since making a locale for each
  // number would be costly.
  static const locale_t posix = ::newlocale(LC_ALL_MASK, "C", nullptr);
  return ::strtod_l(token.c_str(), nullptr, posix);
}

}  // namespace

JsonReader::JsonReader(std::string_view text) : text_(text) {
  // Offsets in error messages still count the three bytes of the mark.
  if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
}

// The message quotes at_, so code that scans ahead with a local index moves at_ to the offending
// byte before calling this. Only the first failure is recorded, and a later one does not replace
// it.
std::unexpected<DecodeError> JsonReader::fail(std::string_view why) {
  if (!error_) {
    error_ = DecodeError::dataCorrupted("The given data was not valid JSON: " + std::string(why) + " at byte " +
                                        std::to_string(at_) + ".");
  }
  return stopped();
}

void JsonReader::skipWhiteSpaceRun() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++at_;
  }
}

std::unexpected<DecodeError> JsonReader::noValue() {
  if (at_ >= text_.size()) return fail("the text ends where a value was expected");
  return fail("no value begins here");
}

// Gives the byte offset of the next value once white space is passed. It does not check that a
// value begins there.
Decoded<std::size_t> JsonReader::valueStart() {
  if (error_) return stopped();
  skipWhiteSpace();
  return at_;
}

Decoded<void> JsonReader::open(char bracket) {
  auto kind = peek();
  if (!kind) return propagate(kind);
  // Relies on peek leaving at_ on the first byte of the value.
  if (text_[at_] != bracket) return fail(bracket == '{' ? "an object was expected" : "an array was expected");
  // Counted as the JSON library counts: the containers around this one.
  if (depth_ >= maxDepth) return fail("nested more than " + std::to_string(maxDepth) + " levels deep");
  // Undone by nextKey or nextElement when it takes the closing bracket, so a container that is
  // entered has to be read to its end for the count to stay right.
  ++depth_;
  ++at_;
  // One flag serves all levels. It is cleared before a member or element is read and again when a
  // container closes, so in [[],1] the outer array rightly expects a comma after the inner one.
  first_ = true;
  return {};
}

Decoded<void> JsonReader::enterObject() { return open('{'); }

Decoded<void> JsonReader::enterRecord() {
  auto kind = peek();
  if (!kind) return std::unexpected(kind.error());
  if (*kind == Kind::object) return enterObject();
  // The unwanted value is passed over first, so the reader stands behind it and the caller can
  // continue with what follows. If that value is itself malformed, the syntax error is returned
  // instead of the mismatch.
  if (auto skipped = skipValue(); !skipped) return skipped;
  return std::unexpected(mismatch(*kind, "Dictionary"));
}
Decoded<void> JsonReader::enterArray() { return open('['); }

// An empty optional means the closing brace has been taken. A name with escapes is a view into
// key_, which the next call, readString or skipValue may overwrite, so it must be used or copied
// before then.
Decoded<std::optional<std::string_view>> JsonReader::nextKey() {
  if (error_) return stopped();
  skipWhiteSpace();
  if (at_ >= text_.size()) return fail("the text ends inside an object");
  const char c = text_[at_];
  if (c == '}') {
    ++at_;
    --depth_;
    first_ = false;
    return std::optional<std::string_view>();
  }
  if (!first_) {
    if (c != ',') return fail("a comma or the object's end was expected");
    ++at_;
    skipWhiteSpace();
  }
  first_ = false;
  // Also turns away a trailing comma: in {"a":1,} the brace stands where a name has to begin.
  if (at_ >= text_.size() || text_[at_] != '"') return fail("a member name was expected");
  auto key = literal(key_);
  if (!key) return propagate(key);
  skipWhiteSpace();
  if (at_ >= text_.size() || text_[at_] != ':') return fail("a colon was expected after the member name");
  ++at_;
  return std::optional<std::string_view>(*key);
}

// True means an element should follow, and the caller must read or skip it before calling again.
// For [1,] this returns true after the comma, and it is the read of the element that meets the
// bracket.
Decoded<bool> JsonReader::nextElement() {
  if (error_) return stopped();
  skipWhiteSpace();
  if (at_ >= text_.size()) return fail("the text ends inside an array");
  const char c = text_[at_];
  if (c == ']') {
    ++at_;
    --depth_;
    first_ = false;
    return false;
  }
  if (!first_) {
    if (c != ',') return fail("a comma or the array's end was expected");
    ++at_;
  }
  first_ = false;
  return true;
}

// Expects at_ on the opening quote and leaves it behind the closing one. Without escapes the
// result points into the text and `scratch` is untouched; otherwise it points into `scratch` and
// lasts only until that is changed.
Decoded<std::string_view> JsonReader::literal(std::string& scratch) {
  const char* data = text_.data();
  const std::size_t size = text_.size();
  std::size_t i = at_ + 1;
  // Start of the content not yet copied to `scratch`. Characters beyond ASCII merely lengthen this
  // stretch, and only an escape or the closing quote ends it.
  std::size_t runStart = i;
  bool escaped = false;
  for (;;) {
    // Plain content many bytes at a time, the common case.
    i += jsonPlainRun(data + i, size - i);
    if (i >= size) {
      at_ = i;
      return fail("a string is not closed");
    }
    const auto byte = static_cast<unsigned char>(data[i]);
    if (byte == '"') {
      std::string_view content;
      if (escaped) {
        scratch.append(data + runStart, i - runStart);
        content = scratch;
      } else {
        content = text_.substr(runStart, i - runStart);
      }
      at_ = i + 1;
      return content;
    }
    if (byte >= 0x80) {
      const std::size_t length = jsonUtf8SequenceLength(reinterpret_cast<const unsigned char*>(data + i), size - i);
      if (length == 0) {
        at_ = i;
        return fail("a string holds invalid UTF-8");
      }
      i += length;
      continue;
    }
    if (byte < 0x20) {
      at_ = i;
      return fail("a string holds a control character");
    }
    // The plain run stops only where a byte needs a look, so what is left
    // is a backslash.
    if (!escaped) {
      // Cleared at the first escape only, as it may still hold an earlier string.
      scratch.clear();
      escaped = true;
    }
    scratch.append(data + runStart, i - runStart);
    if (i + 1 >= size) {
      at_ = i;
      return fail("a string is not closed");
    }
    const char kind = data[i + 1];
    if (kind == 'u') {
      auto unit = hexCodeUnit(text_, i + 2);
      // Set before `i` moves on, so each failure of this escape, including a bad second half of a
      // pair, is reported at its backslash.
      at_ = i;
      if (!unit) return fail("a \\u escape needs four hexadecimal digits");
      i += 6;
      unsigned codePoint = *unit;
      if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) return fail("a \\u escape is a lone surrogate");
      if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
        // `i` is now just past the first escape, where the low half of the pair has to follow
        // directly.
        auto low = i + 1 < size && data[i] == '\\' && data[i + 1] == 'u' ? hexCodeUnit(text_, i + 2) : std::nullopt;
        if (!low || *low < 0xDC00 || *low > 0xDFFF) return fail("a \\u escape is a lone surrogate");
        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*low - 0xDC00);
        i += 6;
      }
      appendUtf8(scratch, static_cast<char32_t>(codePoint));
      runStart = i;
      continue;
    }
    const char unescaped = jsonUnescaped(kind);
    if (unescaped == 0) {
      at_ = i;
      return fail("a string holds an unknown escape");
    }
    scratch += unescaped;
    i += 2;
    runStart = i;
  }
}

Decoded<void> JsonReader::readString(std::string& out) {
  auto kind = peek();
  if (!kind) return propagate(kind);
  if (*kind != Kind::string) return fail("a string was expected");
  // Uses key_ as scratch, so a name from nextKey that points there does not survive a value with
  // escapes.
  auto content = literal(key_);
  if (!content) return propagate(content);
  // Storage at hand is reused; else the text gets exactly its own size, not
  // the doubled room a growing string takes: records keep their texts for
  // as long as the notebook is open, and a start fills fresh memory with
  // them, page after page.
  if (out.capacity() >= content->size()) {
    out.assign(*content);
  } else {
    out = std::string(*content);
  }
  return {};
}

Decoded<std::string_view> JsonReader::readStringView(std::string& scratch) {
  auto kind = peek();
  if (!kind) return propagate(kind);
  if (*kind != Kind::string) return fail("a string was expected");
  return literal(scratch);
}

// Expects at_ on the first byte of the number. `value` may be null when the number is only
// skipped; it is converted even then, so the same texts fail whether read or skipped.
Decoded<void> JsonReader::scanNumber(double* value) {
  const std::size_t start = at_;
  std::size_t i = at_;
  const std::size_t size = text_.size();
  auto digits = [&] {
    const std::size_t from = i;
    while (i < size && isAsciiDigit(text_[i])) ++i;
    return i > from;
  };
  if (i < size && text_[i] == '-') ++i;
  if (i < size && text_[i] == '0') {
    // No digits are taken after a leading zero: for "01" the number ends at the 0, and the 1 is
    // left for the next call to reject.
    ++i;
  } else if (!digits()) {
    at_ = i;
    return fail("a number needs digits");
  }
  // Stays true only without a point or exponent, which is what lets "-0" lose its sign below while
  // "-0.0" keeps it.
  bool integer = true;
  if (i < size && text_[i] == '.') {
    ++i;
    integer = false;
    if (!digits()) {
      at_ = i;
      return fail("a number needs digits after its decimal point");
    }
  }
  const bool exponent = i < size && (text_[i] == 'e' || text_[i] == 'E');
  if (exponent) {
    ++i;
    integer = false;
    if (i < size && (text_[i] == '+' || text_[i] == '-')) ++i;
    if (!digits()) {
      at_ = i;
      return fail("a number needs digits in its exponent");
    }
  }
  const char* first = text_.data() + start;
  const char* last = text_.data() + i;
  double number = 0;
  if (auto exact = exponent ? std::nullopt : exactShortDecimal(first, last)) {
    number = *exact;
  } else if (auto [end, error] = std::from_chars(first, last, number); error == std::errc::result_out_of_range) {
    // Below the smallest double the value is rounded as strtod rounds it;
    // above the largest it cannot be held.
    number = strtodPosix(std::string(first, last));
  } else if (error != std::errc() || end != last) {
    at_ = start;
    return fail("a number cannot be read");
  }
  if (!std::isfinite(number)) {
    at_ = start;
    return fail("a number is too large for a double");
  }
  // "-0" is the integer zero, as the JSON library reads it.
  if (integer && number == 0) number = 0;
  at_ = i;
  if (value) *value = number;
  return {};
}

Decoded<double> JsonReader::readNumber() {
  auto kind = peek();
  if (!kind) return propagate(kind);
  if (*kind != Kind::number) return fail("a number was expected");
  double number = 0;
  if (auto scanned = scanNumber(&number); !scanned) return propagate(scanned);
  return number;
}

Decoded<bool> JsonReader::readBoolean() {
  auto kind = peek();
  if (!kind) return propagate(kind);
  // Only the word itself is matched. In "truex" the x stays behind for the next call to meet.
  if (text_.substr(at_).starts_with("true")) {
    at_ += 4;
    return true;
  }
  if (text_.substr(at_).starts_with("false")) {
    at_ += 5;
    return false;
  }
  return fail("true or false was expected");
}

Decoded<void> JsonReader::readNull() {
  auto kind = peek();
  if (!kind) return propagate(kind);
  if (!text_.substr(at_).starts_with("null")) return fail("null was expected");
  at_ += 4;
  return {};
}

// Checks the skipped value as strictly as reading it would, strings and numbers included. The
// recursion is bounded because open refuses to go beyond maxDepth. May overwrite key_.
Decoded<void> JsonReader::skipValue() {
  auto kind = peek();
  if (!kind) return propagate(kind);
  switch (*kind) {
    case Kind::object: {
      if (auto entered = enterObject(); !entered) return entered;
      for (;;) {
        auto key = nextKey();
        if (!key) return propagate(key);
        if (!*key) return {};
        if (auto skipped = skipValue(); !skipped) return skipped;
      }
    }
    case Kind::array: {
      if (auto entered = enterArray(); !entered) return entered;
      for (;;) {
        auto more = nextElement();
        if (!more) return propagate(more);
        if (!*more) return {};
        if (auto skipped = skipValue(); !skipped) return skipped;
      }
    }
    case Kind::string: {
      auto content = literal(key_);
      if (!content) return propagate(content);
      return {};
    }
    case Kind::number: return scanNumber(nullptr);
    case Kind::boolean: {
      auto value = readBoolean();
      if (!value) return propagate(value);
      return {};
    }
    case Kind::null: return readNull();
  }
  return {};
}

// Meant for after the outermost value, as nothing else checks what follows it; only white space
// may.
Decoded<void> JsonReader::finish() {
  if (error_) return stopped();
  skipWhiteSpace();
  if (at_ != text_.size()) return fail("the document is followed by more text");
  return {};
}

// Works on what was noted about a member earlier and does not touch the text. A missing member
// gives keyNotFound, a null one valueNotFound and another kind typeMismatch, the last two placed
// under `key`.
Decoded<void> JsonReader::required(const Member& member, std::string_view key, Kind kind,
                                   std::string_view expected) {
  if (!member.present) return std::unexpected(DecodeError::keyNotFound(key));
  if (member.kind != kind) return std::unexpected(mismatch(member.kind, expected).under(key));
  return {};
}

// True means the member is there with the wanted kind. False covers both missing and null, while a
// present value of another kind is still an error.
Decoded<bool> JsonReader::optional(const Member& member, std::string_view key, Kind kind,
                                   std::string_view expected) {
  if (!member.present || member.kind == Kind::null) return false;
  if (member.kind != kind) return std::unexpected(mismatch(member.kind, expected).under(key));
  return true;
}

DecodeError JsonReader::mismatch(Kind found, std::string_view expected) {
  if (found == Kind::null) {
    return DecodeError::valueNotFound("Expected " + std::string(expected) + " value but found null instead.");
  }
  return DecodeError::typeMismatch("Expected to decode " + std::string(expected) + " but found " +
                                   std::string(kindName(found)) + " instead.");
}

std::string_view JsonReader::kindName(Kind kind) {
  switch (kind) {
    case Kind::object: return "object";
    case Kind::array: return "array";
    case Kind::string: return "string";
    case Kind::number: return "number";
    case Kind::boolean: return "boolean";
    case Kind::null: return "null";
  }
  return "value";
}

}  // namespace wf
