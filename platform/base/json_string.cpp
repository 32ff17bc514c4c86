#include "platform/base/json_string.h"

#include <array>
#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/base/json_reader.h"
#include "platform/base/text.h"

namespace wf {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Whether any of the eight bytes at `p` is a control character, a double
// quote or a backslash (exact as a whole, though not as to which byte).
bool needsEscape(const char* p) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t highBits = 0x8080808080808080ull;
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  auto hasZeroByte = [&](std::uint64_t x) { return ((x - ones) & ~x & highBits) != 0; };
  const bool control = ((word - ones * 0x20) & ~word & highBits) != 0;
  return control || hasZeroByte(word ^ (ones * '"')) || hasZeroByte(word ^ (ones * '\\'));
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  if (!isValidUtf8(text)) {
    // Rare: the JSON writer's own replacement rules, exactly.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  out.reserve(out.size() + text.size() + 2);
  out.push_back('"');
  std::size_t copiedUpTo = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Eight bytes at a time while none of them needs an escape.
    while (text.size() - i >= 8 && !needsEscape(text.data() + i)) i += 8;
    if (i >= text.size()) break;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.append(text, copiedUpTo, i - copiedUpTo);
    copiedUpTo = i + 1;
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        const char escaped[] = {'\\', 'u', '0', '0', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
        out.append(escaped, sizeof escaped);
      }
    }
  }
  out.append(text, copiedUpTo);
  out.push_back('"');
}

std::string jsonStringLiteral(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

void appendJsonNumber(std::string& out, double value) {
  // The writer's own conversion, so that a number reads the same in a file
  // written piece by piece as in one written whole.
  std::array<char, 64> buffer;
  char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), end);
}

std::optional<std::size_t> endOfJsonString(std::string_view text, std::size_t openingQuote) {
  if (openingQuote >= text.size() || text[openingQuote] != '"') return std::nullopt;
  // The reader's own rules for a string.
  JsonReader reader(text.substr(openingQuote));
  std::string unescaped;
  if (!reader.readStringView(unescaped)) return std::nullopt;
  return openingQuote + reader.position();
}

}  // namespace wf
