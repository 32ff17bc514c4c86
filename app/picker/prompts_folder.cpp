#include "app/picker/prompts_folder.h"

#include "platform/base/base64.h"
#include "platform/base/json.h"

namespace wf {
namespace {

Decoded<PromptsFolder> decodeFolder(const Json& value) {
  auto id = requiredMember(value, "id", decodeUuid);
  if (!id) return propagate(id);
  auto bookmark = requiredMember(value, "bookmark", decodeData);
  if (!bookmark) return propagate(bookmark);
  return PromptsFolder{*id, std::move(*bookmark)};
}

}  // namespace

std::expected<std::string, EncodeError> PromptsFolder::encodeList(const std::vector<PromptsFolder>& folders) {
  OrderedJson list = OrderedJson::array();
  for (const auto& folder : folders) {
    OrderedJson object = OrderedJson::object();
    object["id"] = folder.id.string();
    object["bookmark"] = base64Encode(folder.bookmark);
    list.push_back(std::move(object));
  }
  return dumpInOrder(list);
}

Decoded<std::vector<PromptsFolder>> PromptsFolder::decodeList(std::string_view bytes) {
  auto json = parseJson(bytes);
  if (!json) return propagate(json);
  return decodeArrayOf(*json, decodeFolder);
}

PromptsFolderResult PromptsFolderResult::scanned(std::string path, PromptScan scan) {
  return {std::move(path), std::move(scan), std::nullopt, false};
}

PromptsFolderResult PromptsFolderResult::failed(std::string path, const PromptFolderError& error) {
  return {std::move(path), {}, "Can't read the folder: " + error.description(), false};
}

PromptsFolderResult PromptsFolderResult::stale(std::optional<std::string> recordedPath) {
  return {std::move(recordedPath), {}, "Wrenfold can no longer open this folder.", true};
}

}  // namespace wf
