#pragma once
// Undecodable stored values are never lost. When a store finds a value under
// its key that it cannot use (bytes that no longer decode, or a value of the
// wrong type), it calls backUpUndecodableValue before it writes that key for
// the first time, and the value is kept under key + ".backup.undecodable".
//
// "Once" means once per undecodable value: a backup key that already holds
// an equal value is left alone (no write, no line), so a store that meets
// the same bad value at every launch copies it only the first time. A
// backup key that holds a different value is replaced (the stores replace
// any earlier copy), so the backup is the most recent value that failed to
// decode.
#include <string>
#include <string_view>

#include "platform/user_defaults.h"

namespace wf {

// key + ".backup.undecodable"
std::string undecodableBackupKey(std::string_view key);

// Copies the value under `key`, with its stored type, to the backup key and
// prints a "[Wrenfold] " line. Returns true when it wrote the backup; false
// when `key` is absent or the backup already holds that value.
bool backUpUndecodableValue(UserDefaults& defaults, std::string_view key);

}  // namespace wf
