#pragma once
// SipHash-2-4 (Aumasson and Bernstein, "SipHash: a fast short-input PRF",
// 2012): a keyed 64-bit hash of short inputs. Without the key no one can
// choose inputs that share a hash, so hash tables over outside data keep
// their buckets short whatever that data holds.
#include <array>
#include <cstdint>
#include <span>

namespace wf {

using SipHashKey = std::array<std::uint8_t, 16>;

// The key's and the message's bytes read as little-endian words, as the
// reference does; the result is its 64-bit value.
std::uint64_t sipHash24(const SipHashKey& key, std::span<const std::uint8_t> message);

}  // namespace wf
