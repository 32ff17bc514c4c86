#pragma once
// One prompt folder the user listed: an id made when it was added and the
// bookmark data through which it is reached again. Stored as a JSON array
// under "prompts.folders": [{"id": "<UUID>", "bookmark": "<base64>"}, ...].
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/picker/prompt_folder_error.h"
#include "app/picker/prompt_scan.h"
#include "platform/base/folder_bookmark.h"
#include "platform/base/json_fwd.h"
#include "platform/base/uuid.h"

namespace wf {

struct PromptsFolder {
  Uuid id;
  FolderBookmark::Data bookmark;

  friend bool operator==(const PromptsFolder&, const PromptsFolder&) = default;

  // The stored form of a list: both keys required when reading; other keys
  // are ignored.
  static std::expected<std::string, EncodeError> encodeList(const std::vector<PromptsFolder>& folders);
  static Decoded<std::vector<PromptsFolder>> decodeList(std::string_view bytes);
};

// The last scan of one listed folder: scanned (no error, not stale), failed
// ("Can't read the folder: " and why) or stale (its bookmark no longer
// leads to a folder).
struct PromptsFolderResult {
  // The folder's path; for a stale folder the path its bookmark recorded,
  // when that can be read.
  std::optional<std::string> path;
  // Empty unless scanned.
  PromptScan scan;
  std::optional<std::string> error;
  bool isStale = false;

  static PromptsFolderResult scanned(std::string path, PromptScan scan);
  static PromptsFolderResult failed(std::string path, const PromptFolderError& error);
  static PromptsFolderResult stale(std::optional<std::string> recordedPath);

  friend bool operator==(const PromptsFolderResult&, const PromptsFolderResult&) = default;
};

}  // namespace wf
