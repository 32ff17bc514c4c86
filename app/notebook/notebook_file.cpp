#include "app/notebook/notebook_file.h"

#include <cerrno>

#include "platform/base/files.h"
#include "platform/base/json.h"

namespace wf {

Decoded<NotebookDays> NotebookFile::decode(std::string_view bytes) {
  auto document = parseJson(bytes);
  if (!document) return propagate(document);
  if (auto object = decodeObject(*document); !object) return propagate(object);
  NotebookDays days;
  for (auto it = document->begin(); it != document->end(); ++it) {
    auto entries = decodeArrayOf(it.value(), NotebookEntry::decode);
    if (!entries) return propagateUnder(entries, it.key());
    days.emplace(it.key(), std::move(*entries));
  }
  return days;
}

std::expected<std::string, EncodeError> NotebookFile::encode(const NotebookDays& days) {
  OrderedJson document = OrderedJson::object();
  // The keys are unique already; appending skips the insertion's linear
  // search for an equal key, which grows with the number of days.
  auto& members = document.get_ref<OrderedJson::object_t&>();
  members.reserve(days.size());
  for (const auto& [key, entries] : days) {
    OrderedJson array = OrderedJson::array();
    array.get_ref<OrderedJson::array_t&>().reserve(entries.size());
    for (const auto& entry : entries) array.push_back(entry.encoded());
    members.emplace_back(key, std::move(array));
  }
  return dumpInOrder(document);
}

std::expected<NotebookDays, NotebookFile::ReadFailure> NotebookFile::read(const std::string& path,
                                                                          std::string* bytes) {
  using Kind = ReadFailure::Kind;
  auto content = readFileCapped(path, sizeLimit);
  if (!content) {
    const auto& failure = content.error();
    // ENOTDIR: a folder on the way is a file, so no notebook can be there either.
    if (failure.kind == wf::ReadFailure::Kind::system && (failure.code == ENOENT || failure.code == ENOTDIR)) {
      return std::unexpected(ReadFailure{Kind::absent, failure.description()});
    }
    if (failure.kind == wf::ReadFailure::Kind::notRegular) {
      return std::unexpected(ReadFailure{Kind::damaged, failure.description()});
    }
    return std::unexpected(ReadFailure{Kind::unreadable, failure.description()});
  }
  auto days = decode(*content);
  if (!days) return std::unexpected(ReadFailure{Kind::damaged, days.error().description()});
  if (bytes) *bytes = std::move(*content);
  return std::move(*days);
}

}  // namespace wf
