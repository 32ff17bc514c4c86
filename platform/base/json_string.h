#pragma once
// JSON string literals written and checked without building a document, for
// the bridge's hot path: a note's text is escaped straight into the answer,
// and the relay passes the application's already escaped answer on after
// checking it, instead of decoding and escaping it again.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wf {

// Appends `text` as a JSON string literal, quotes included, byte for byte
// as the JSON writer (platform/base/json.h) writes it: the double quote and
// the backslash escaped, \b \f \n \r \t, other controls below U+0020 as
// \u00xx, "/" and everything else copied; invalid UTF-8 replaced by U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

// `text` as a JSON string literal (appendJsonString).
std::string jsonStringLiteral(std::string_view text);

// The position just past the closing quote of the JSON string literal that
// opens at text[openingQuote]; none when it is not one the JSON reader would
// accept: an unknown or cut escape, a control character, invalid UTF-8, a
// \u escape of a lone surrogate, or no closing quote.
std::optional<std::size_t> endOfJsonString(std::string_view text, std::size_t openingQuote);

}  // namespace wf
