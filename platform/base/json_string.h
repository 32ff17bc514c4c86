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

// Appends a finite `value` byte for byte as the JSON writer writes a double:
// digits that read back to the same value, a whole number with ".0"
// ("5.0"), the exponent form beyond 15 digits before or 4 zeros after the
// decimal point ("1e+20", "1e-05").
void appendJsonNumber(std::string& out, double value);

// The position just past the closing quote of the JSON string literal that
// opens at text[openingQuote]; none when it is not one the JSON reader would
// accept: an unknown or cut escape, a control character, invalid UTF-8, a
// \u escape of a lone surrogate, or no closing quote.
std::optional<std::size_t> endOfJsonString(std::string_view text, std::size_t openingQuote);

}  // namespace wf
