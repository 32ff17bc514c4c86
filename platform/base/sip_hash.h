#pragma once
// SipHash-2-4 (Aumasson and Bernstein, "SipHash: a fast short-input PRF",
// 2012): a keyed 64-bit hash of short inputs. Without the key no one can
// choose inputs that share a hash, so hash tables over outside data keep
// their buckets short whatever that data holds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace wf {

using SipHashKey = std::array<std::uint8_t, 16>;

// The key's and the message's bytes read as little-endian words, as the
// reference does; the result is its 64-bit value.
std::uint64_t sipHash24(const SipHashKey& key, std::span<const std::uint8_t> message);

// A key drawn once per process from the system's secure random bytes, for
// the hash tables over outside data.
const SipHashKey& processSipHashKey();

// Text hashed under the process's key, for hash tables keyed by text that
// comes from outside (the calendar's event identifiers). Transparent: a
// string_view finds an entry keyed by a string.
struct KeyedTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept;
};

}  // namespace wf
