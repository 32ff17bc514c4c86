/*
 * Hands each digest byte to hexLower as a one-byte span, so every byte yields its own text.
 */
#include "platform/base/digest_hex_strings.h"

#include <span>

namespace wf {

std::vector<std::string> digestHexStrings(const Sha256Digest& digest) {
  std::vector<std::string> texts;
  texts.reserve(digest.size());
  for (const std::uint8_t& byte : digest) texts.push_back(hexLower(std::span<const std::uint8_t>(&byte, 1)));
  return texts;
}

}  // namespace wf
