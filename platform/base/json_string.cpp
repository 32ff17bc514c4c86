#include "platform/base/json_string.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/base/json_escapes.h"
#include "platform/base/json_reader.h"

namespace wf {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  const std::size_t before = out.size();
  out.reserve(before + text.size() + 2);
  out.push_back('"');
  // One pass: plain runs are copied whole, each character beyond ASCII is
  // checked as it comes, and what needs an escape gets one.
  std::size_t copiedUpTo = 0;
  for (std::size_t i = 0;;) {
    i += jsonPlainRun(text.data() + i, text.size() - i);
    if (i >= text.size()) break;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const std::size_t length =
          jsonUtf8SequenceLength(reinterpret_cast<const unsigned char*>(text.data() + i), text.size() - i);
      if (length == 0) {
        // Rare: the JSON writer's own replacement rules, exactly.
        out.resize(before);
        out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
      }
      i += length;
      continue;
    }
    out.append(text, copiedUpTo, i - copiedUpTo);
    copiedUpTo = i + 1;
    if (const char letter = jsonEscapeLetter(static_cast<char>(byte))) {
      const char escaped[] = {'\\', letter};
      out.append(escaped, sizeof escaped);
    } else {
      const char escaped[] = {'\\', 'u', '0', '0', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
      out.append(escaped, sizeof escaped);
    }
    ++i;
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
