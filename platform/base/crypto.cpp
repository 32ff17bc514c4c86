#include "platform/base/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/base/diagnostics.h"

namespace wf {
namespace {

template <std::size_t N>
std::array<std::uint8_t, N> digest(const EVP_MD* type, std::string_view bytes, const char* name) {
  std::array<std::uint8_t, N> out{};
  unsigned int length = 0;
  if (type == nullptr || EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, type, nullptr) != 1 ||
      length != N) {
    // Only a broken libcrypto installation gets here; a wrong digest would
    // silently break token checks and stored identifiers.
    logLine(std::string("Cannot compute ") + name + " with libcrypto");
    std::abort();
  }
  return out;
}

bool fillFromKernel(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::getrandom(out.data() + done, out.size() - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Sha256Digest sha256(std::string_view bytes) { return digest<32>(EVP_sha256(), bytes, "SHA-256"); }

Md5Digest md5(std::string_view bytes) { return digest<16>(EVP_md5(), bytes, "MD5"); }

std::string hexLower(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0x0F]);
  }
  return text;
}

std::string sha256Hex(std::string_view bytes) { return hexLower(sha256(bytes)); }

std::string md5Hex(std::string_view bytes) { return hexLower(md5(bytes)); }

// The kernel's generator first: it is what libcrypto's own generator seeds
// from, and asking libcrypto would set up its providers and read its
// configuration, memory the program then keeps for nothing when random
// bytes are all it needs at start.
void secureRandomFill(std::span<std::uint8_t> out) {
  if (fillFromKernel(out)) return;
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < out.size()) {
    std::size_t chunk = std::min<std::size_t>(out.size() - done, INT_MAX);
    ok = RAND_bytes(out.data() + done, static_cast<int>(chunk)) == 1;
    if (ok) done += chunk;
  }
  if (ok) return;
  logLine("No secure random bytes available");
  std::abort();
}

std::string secureRandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  secureRandomFill(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
  return bytes;
}

void secureWipe(std::span<std::uint8_t> bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

void secureWipe(std::string& text) {
  if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace wf
