#include "platform/base/crypto.h"

#include <dlfcn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/base/diagnostics.h"

namespace wf {
namespace {

#define WF_LIBCRYPTO_NAME_OF(version) "libcrypto.so." #version
#define WF_LIBCRYPTO_NAME(version) WF_LIBCRYPTO_NAME_OF(version)

// libcrypto is mapped when first needed, not by the dynamic loader at every
// start: nothing before the tray icon shows needs it, and relocating its
// twenty thousand entries was a measurable part of a start. Only a broken
// installation lacks it, and then nothing here can be trusted: the process
// stops, as it does when a digest cannot be computed.
struct LibCrypto {
  decltype(&EVP_Digest) digest = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
  decltype(&EVP_md5) md5 = nullptr;
  decltype(&RAND_bytes) randomBytes = nullptr;
  decltype(&OPENSSL_cleanse) cleanse = nullptr;
  decltype(&CRYPTO_memcmp) memcmp = nullptr;
};

template <typename Function>
void bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  if (function) return;
  logLine(std::string("libcrypto lacks ") + name);
  std::abort();
}

const LibCrypto& libCrypto() {
  static const LibCrypto loaded = [] {
    constexpr const char* name = WF_LIBCRYPTO_NAME(OPENSSL_SHLIB_VERSION);
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* reason = ::dlerror();
      logLine(std::string("Cannot load ") + name + ": " + (reason ? reason : "unknown reason"));
      std::abort();
    }
    LibCrypto functions;
    bind(library, "EVP_Digest", functions.digest);
    bind(library, "EVP_sha256", functions.sha256);
    bind(library, "EVP_md5", functions.md5);
    bind(library, "RAND_bytes", functions.randomBytes);
    bind(library, "OPENSSL_cleanse", functions.cleanse);
    bind(library, "CRYPTO_memcmp", functions.memcmp);
    return functions;
  }();
  return loaded;
}

template <std::size_t N>
std::array<std::uint8_t, N> digest(const EVP_MD* type, std::string_view bytes, const char* name) {
  std::array<std::uint8_t, N> out{};
  unsigned int length = 0;
  if (type == nullptr || libCrypto().digest(bytes.data(), bytes.size(), out.data(), &length, type, nullptr) != 1 ||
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

Sha256Digest sha256(std::string_view bytes) { return digest<32>(libCrypto().sha256(), bytes, "SHA-256"); }

Md5Digest md5(std::string_view bytes) { return digest<16>(libCrypto().md5(), bytes, "MD5"); }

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
    ok = libCrypto().randomBytes(out.data() + done, static_cast<int>(chunk)) == 1;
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
  if (!bytes.empty()) libCrypto().cleanse(bytes.data(), bytes.size());
}

void secureWipe(std::string& text) {
  if (!text.empty()) libCrypto().cleanse(text.data(), text.size());
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return libCrypto().memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace wf
