#pragma once
// How the bridge's stores keep their lists in user defaults: the UTF-8 bytes
// of one JSON document as a data value under the store's key.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"
#include "platform/undecodable_backup.h"
#include "platform/user_defaults.h"

namespace wf {

// The value under `key`, decoded. None when the key is absent, and also
// when what is there does not decode (or is not data): that value is first
// copied to the backup key, so the store's next save cannot lose it, and a
// damaged list never silently turns into an empty one for good.
template <class T, class Decode>
std::optional<T> loadStoredValue(UserDefaults& defaults, std::string_view key, Decode&& decode) {
  if (!defaults.object(key)) return std::nullopt;
  if (auto bytes = defaults.data(key)) {
    Decoded<T> decoded = decode(std::string_view(*bytes));
    if (decoded) return std::move(*decoded);
  }
  backUpUndecodableValue(defaults, key);
  return std::nullopt;
}

// Stores the encoded bytes under `key`; a failed encoding leaves the stored
// value as it was and is not reported.
inline void storeEncoded(UserDefaults& defaults, std::string_view key,
                         std::expected<std::string, EncodeError> encoded) {
  if (encoded) defaults.setData(key, std::move(*encoded));
}

}  // namespace wf
