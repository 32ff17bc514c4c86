#pragma once
// The form searches hold texts in: lower-cased with the full mappings of
// the root locale, then NFC (platform/base/text.h, lowercased and nfc).
// Searching a whole notebook folds every text it holds, so the common case
// (plain text) is folded in one pass at about the speed of copying it.
#include <string>
#include <string_view>

namespace wf {

// nfc(lowercased(text)).
std::string lowercasedNfc(std::string_view text);

// lowercasedNfc(text) written to `out` (room for text.size() bytes) in one
// pass, for a plain text whose fold is as long as itself: ASCII, and
// characters whose lower case is one character of the same length that
// depends on no neighbour, is in NFC and composes with none. False, with
// `out` left undefined, for any other text (a combining mark, a final
// sigma, "İ", ill-formed UTF-8 ...): lowercasedNfc folds it by the full
// rules.
bool lowercasedNfcInPlace(std::string_view text, char* out);

}  // namespace wf
