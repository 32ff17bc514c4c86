#include "platform/base/uuid.h"

#include <array>
#include <cstdint>

#include "platform/base/crypto.h"
#include "platform/base/hex_digit.h"
#include "platform/base/sip_hash.h"

namespace wf {
namespace {

// Each byte's value as a hexadecimal digit; -1 for any other byte.
constexpr auto hexValues = [] {
  std::array<std::int8_t, 256> values{};
  for (std::size_t byte = 0; byte < values.size(); ++byte)
    values[byte] = static_cast<std::int8_t>(hexDigitValue(static_cast<char>(byte)));
  return values;
}();

// The 36-character text: where the two digits of each byte stand, and the
// hyphens between the groups.
constexpr std::size_t digitPairs[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
constexpr std::size_t hyphens[4] = {8, 13, 18, 23};

std::string format(const Uuid::Bytes& bytes, const char* digits) {
  // Written into place and made a string once: every entry's id is written
  // as the notebook loads and at each save.
  char text[36];
  for (std::size_t at : hyphens) text[at] = '-';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[digitPairs[i]] = digits[bytes[i] >> 4];
    text[digitPairs[i] + 1] = digits[bytes[i] & 0x0F];
  }
  return std::string(text, sizeof text);
}

}  // namespace

Uuid Uuid::random() {
  Bytes bytes;
  secureRandomFill(bytes);
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  // Every notebook entry's id passes here as the notebook loads: the digits
  // are looked up without a branch, and a bad one spoils the whole.
  if (text.size() != 36) return std::nullopt;
  for (std::size_t at : hyphens)
    if (text[at] != '-') return std::nullopt;
  Bytes bytes{};
  int spoilt = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = hexValues[static_cast<unsigned char>(text[digitPairs[i]])];
    const int low = hexValues[static_cast<unsigned char>(text[digitPairs[i] + 1])];
    spoilt |= high | low;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  if (spoilt < 0) return std::nullopt;
  return Uuid(bytes);
}

std::string Uuid::string() const { return format(bytes_, "0123456789ABCDEF"); }

std::string Uuid::lowercaseString() const { return format(bytes_, "0123456789abcdef"); }

}  // namespace wf

std::size_t std::hash<wf::Uuid>::operator()(const wf::Uuid& uuid) const noexcept {
  // Identifiers also come from files other programs write (an earlier
  // notebook merged at start): a fixed fold of the bytes lets such a file
  // choose ids that all share one hash, so a map of them compares each new
  // one with all the others. Keyed with a key drawn once per process, no
  // one can choose them.
  return static_cast<std::size_t>(wf::sipHash24(wf::processSipHashKey(), uuid.bytes()));
}
