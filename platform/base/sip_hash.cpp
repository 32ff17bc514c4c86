/*
 * Hashes bytes under a 16-byte key by mixing them, one 64-bit word at a time, into four state
 * words that are finally XORed into one result. The text hasher uses a key drawn on first use and
 * kept until the process ends, so its hashes must not be stored or compared across runs.
 */
#include "platform/base/sip_hash.h"

#include <bit>
#include <cstddef>

#include "platform/base/crypto.h"

namespace wf {
namespace {

// Shifts make the result independent of the machine's byte order: bytes 01 02 give 0x0201. `count`
// must be at most 8; 0 gives 0.
std::uint64_t littleEndianWord(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < count; ++i) word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return word;
}

struct State {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  void compress(std::uint64_t word) {
    v3 ^= word;
    round();
    round();
    v0 ^= word;
  }
};

}  // namespace

std::uint64_t sipHash24(const SipHashKey& key, std::span<const std::uint8_t> message) {
  const std::uint64_t k0 = littleEndianWord(key.data(), 8);
  const std::uint64_t k1 = littleEndianWord(key.data() + 8, 8);
  State state{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
              k1 ^ 0x7465646279746573ULL};
  // Rounds down to full words: 15 bytes give 8, leaving 7. At most 7 are ever left, so the last
  // word's top byte is free for the length.
  const std::size_t whole = message.size() / 8 * 8;
  for (std::size_t at = 0; at < whole; at += 8) state.compress(littleEndianWord(message.data() + at, 8));
  // The last word: the bytes left over, and the message's length modulo
  // 256 in its top byte.
  state.compress(littleEndianWord(message.data() + whole, message.size() - whole) |
                 static_cast<std::uint64_t>(message.size()) << 56);
  state.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) state.round();
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

const SipHashKey& processSipHashKey() {
  // The language runs this initializer once even when threads race here, so they all get the same
  // key.
  static const SipHashKey key = [] {
    SipHashKey drawn;
    secureRandomFill(drawn);
    return drawn;
  }();
  return key;
}

std::size_t KeyedTextHash::operator()(std::string_view text) const noexcept {
  return static_cast<std::size_t>(sipHash24(
      processSipHashKey(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

}  // namespace wf
