#include "platform/undecodable_backup.h"

#include "platform/base/diagnostics.h"

namespace wf {

std::string undecodableBackupKey(std::string_view key) { return std::string(key) + ".backup.undecodable"; }

bool backUpUndecodableValue(UserDefaults& defaults, std::string_view key) {
  auto value = defaults.object(key);
  if (!value) return false;
  std::string backupKey = undecodableBackupKey(key);
  if (defaults.object(backupKey) == value) return false;
  defaults.set(backupKey, std::move(*value));
  logLine("Kept the undecodable value of \"" + std::string(key) + "\" under \"" + backupKey + "\"");
  return true;
}

}  // namespace wf
