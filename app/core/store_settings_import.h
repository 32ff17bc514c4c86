#pragma once
// The one-time import of the settings of the application's store edition,
// which runs sandboxed and keeps its user defaults in a property list inside
// its container. At the first start of this edition for a user, the
// shortcuts, formats, picker groups, colours, dictation switch, meeting
// options and prompt folders found there are copied into the standard
// defaults, before the controller reads them.
//
// The store edition exists only where its container does; on Linux the
// file is absent and the import ends at once (the attempt is still
// recorded).
#include <string>
#include <string_view>

#include "platform/base/paths.h"
#include "platform/user_defaults.h"

namespace wf {

struct StoreSettingsImport {
  // True once the import was attempted, whatever came of it.
  static constexpr std::string_view guardKey = "storeSettingsImport.v1";

  // The store edition's preferences file:
  // ~/Library/Containers/com.wrenfold.app/Data/Library/Preferences/com.wrenfold.app.plist
  static std::string storeEditionPreferencesPath(const Paths& paths);

  // One of the nine settings copied by name, or a meeting option
  // ("meetings."...) or a prompt-folder setting ("prompts."...).
  static bool isImportableStoreKey(std::string_view key);

  // The import, at most once per user: true when at least one value was
  // copied. Every failure (no file, a file that is not a property list
  // dictionary, an existing installation) ends it quietly.
  static bool importStoreSettingsIfNeeded(UserDefaults& defaults, const std::string& preferencesPath);
};

}  // namespace wf
