#include "app/core/store_settings_import.h"

#include <array>
#include <optional>

#include "app/picker/prompts_folder.h"
#include "platform/base/files.h"
#include "platform/base/folder_bookmark.h"
#include "platform/base/property_list.h"

namespace wf {

namespace {

constexpr std::array<std::string_view, 9> importableKeys = {
    "shortcuts",      "shortcutsVersion",
    "dateFormat",     "timeFormat",
    "pickerGroups",   "caretColour.v1",
    "caretColour.matchesTerminal.v1", "terminalScheme.v1",
    "dictationEnabled",
};

// Bookmark keys holding the bookmark bytes themselves.
constexpr std::array<std::string_view, 2> bookmarkKeys = {"meetings.obsidianFolder", "prompts.folder"};
constexpr std::string_view promptFoldersKey = "prompts.folders";

// A preferences file is small; a larger one is not read.
constexpr std::size_t preferencesSizeCap = 16u << 20;

// Fresh bookmark data for the folder the old data records; none when it
// records none or the folder cannot be reached now.
std::optional<FolderBookmark::Data> renewedBookmark(const std::string& data) {
  auto path = FolderBookmark::recordedPath(data);
  if (!path) return std::nullopt;
  auto made = FolderBookmark::makeBookmark(*path);
  if (!made) return std::nullopt;
  return std::move(*made);
}

// The prompt-folder list with each folder's bookmark renewed; none when the
// list does not decode or encode.
std::optional<std::string> renewedPromptFolders(const std::string& bytes) {
  auto folders = PromptsFolder::decodeList(bytes);
  if (!folders) return std::nullopt;
  for (PromptsFolder& folder : *folders)
    if (auto renewed = renewedBookmark(folder.bookmark)) folder.bookmark = std::move(*renewed);
  auto encoded = PromptsFolder::encodeList(*folders);
  if (!encoded) return std::nullopt;
  return std::move(*encoded);
}

}  // namespace

std::string StoreSettingsImport::storeEditionPreferencesPath(const Paths& paths) {
  const std::string bundle = bundleIdentifier;
  return paths.home() + "/Library/Containers/" + bundle + "/Data/Library/Preferences/" + bundle + ".plist";
}

bool StoreSettingsImport::isImportableStoreKey(std::string_view key) {
  for (std::string_view importable : importableKeys)
    if (key == importable) return true;
  return key.starts_with("meetings.") || key.starts_with("prompts.");
}

bool StoreSettingsImport::importStoreSettingsIfNeeded(UserDefaults& defaults, const std::string& preferencesPath) {
  if (defaults.boolean(guardKey).value_or(false)) return false;
  // Attempted once per user, whatever happens next.
  defaults.setBoolean(guardKey, true);
  // An existing installation keeps its own settings.
  if (defaults.object("shortcuts")) return false;

  auto bytes = readFileCapped(preferencesPath, preferencesSizeCap);
  if (!bytes) return false;
  auto parsed = parsePropertyList(*bytes);
  if (!parsed || !parsed->asDictionary()) return false;

  PropertyValue::Dictionary kept;
  for (auto& [key, value] : *parsed->asDictionary())
    if (isImportableStoreKey(key)) kept.emplace(key, std::move(value));

  // Bookmarks made by the other edition are made again for the same
  // folders; whatever cannot be renewed is copied as it was.
  for (std::string_view key : bookmarkKeys) {
    auto entry = kept.find(key);
    if (entry == kept.end() || !entry->second.asData()) continue;
    if (auto renewed = renewedBookmark(*entry->second.asData())) entry->second = PropertyValue::data(std::move(*renewed));
  }
  if (auto entry = kept.find(promptFoldersKey); entry != kept.end() && entry->second.asData()) {
    if (auto renewed = renewedPromptFolders(*entry->second.asData()))
      entry->second = PropertyValue::data(std::move(*renewed));
  }

  for (auto& [key, value] : kept) defaults.set(key, std::move(value));
  return !kept.empty();
}

}  // namespace wf
