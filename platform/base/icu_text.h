#pragma once
// Text between our UTF-8 strings and ICU's UTF-16 strings. Bytes that do
// not decode become U+FFFD on the way in.
#include <unicode/unistr.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace wf {

inline icu::UnicodeString icuText(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string utf8Text(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace wf
