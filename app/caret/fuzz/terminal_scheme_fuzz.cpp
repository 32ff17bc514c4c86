// Feeds arbitrary bytes to the scheme file reader (property lists, base16
// YAML, Ghostty themes). A scheme that loads must have an accent, map to
// tones, and survive its stored form unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/caret/terminal_scheme.h"
#include "app/caret/terminal_scheme_mapping.h"

namespace {
// Larger inputs teach nothing new and make the property-list reader slow.
constexpr std::size_t maxInput = 64 * 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > maxInput) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto scheme = wf::TerminalScheme::load(bytes, "fuzz.itermcolors");
  if (scheme) {
    if (!scheme->accent() || !wf::TerminalSchemeMapping::map(scheme->palette)) std::abort();
    auto encoded = scheme->encode();
    if (!encoded) std::abort();
    auto decoded = wf::TerminalScheme::decode(*encoded);
    // Names are written as UTF-8; a valid one comes back byte for byte.
    if (!decoded || decoded->palette != scheme->palette || decoded->background != scheme->background ||
        decoded->foreground != scheme->foreground)
      std::abort();
  }
  // The same bytes as a stored value.
  if (auto stored = wf::TerminalScheme::decode(bytes)) {
    if (auto encoded = stored->encode()) (void)wf::TerminalScheme::decode(*encoded);
  }
  return 0;
}
