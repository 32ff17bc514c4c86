#pragma once
// Digests, secure random bytes and constant-time comparison (OpenSSL
// libcrypto, loaded on first use; random bytes from the kernel's generator
// first). Bytes travel as std::string / std::string_view, like file
// contents and JSON data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wf {

using Sha256Digest = std::array<std::uint8_t, 32>;
using Md5Digest = std::array<std::uint8_t, 16>;

Sha256Digest sha256(std::string_view bytes);
Md5Digest md5(std::string_view bytes);

// Two lower-case hexadecimal digits per byte.
std::string hexLower(std::span<const std::uint8_t> bytes);

// The digest as 64 (SHA-256) or 32 (MD5) lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);
std::string md5Hex(std::string_view bytes);

// Fills `out` from the system's cryptographically secure source. There is no
// failure result: when no secure bytes can be had the process stops rather
// than hand out guessable tokens or identifiers.
void secureRandomFill(std::span<std::uint8_t> out);
std::string secureRandomBytes(std::size_t count);

// Overwrites a secret's bytes with zeros in a way the compiler may not drop
// (the memory is about to be freed or reused). A string keeps its length.
void secureWipe(std::span<std::uint8_t> bytes);
void secureWipe(std::string& text);

// Equality whose running time does not depend on where the inputs differ
// (only on their lengths), for comparing secrets.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace wf
