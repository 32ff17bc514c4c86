/*
 * Keeps the log as two parallel lists, the entries and their encoded lines. record() changes both
 * under the lock, joins the lines into the stored list, then has publishNow() copy the entries to
 * the views on the main thread.
 */
#include "app/bridge/mcp_activity_log.h"

#include "app/bridge/mcp_stored_value.h"
#include "platform/base/json.h"

namespace wf {

namespace {

std::optional<std::string> encodeLine(const MCPActivityEntry& entry) {
  auto encoded = dumpInOrder(entry.toJson());
  if (!encoded) return std::nullopt;
  return std::move(*encoded);
}

// The stored list from its lines: the same bytes as encoding the whole list,
// or none (nothing is stored) when a line could not be encoded.
std::optional<std::string> joinLines(const std::vector<std::optional<std::string>>& lines) {
  // Two brackets, plus a comma for each line, which is one byte more than needed: lines of 10 and
  // 20 bytes reserve 34 and use 33.
  std::size_t size = 2;
  for (const auto& line : lines) {
    if (!line) return std::nullopt;
    size += line->size() + 1;
  }
  std::string list;
  list.reserve(size);
  list.push_back('[');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) list.push_back(',');
    list += *lines[i];
  }
  list.push_back(']');
  return list;
}

}  // namespace

MCPActivityLog::MCPActivityLog(Services services)
    : defaults_(services.defaults), mainQueue_(services.mainQueue) {
  current_ = loadStoredValue<std::vector<MCPActivityEntry>>(defaults_, defaultsKey, MCPActivityEntry::decodeList)
                 .value_or(std::vector<MCPActivityEntry>{});
  entries_.setInitial(current_);
  for (const MCPActivityEntry& entry : current_) encodedLines_.push_back(encodeLine(entry));
}

void MCPActivityLog::record(MCPActivityEntry entry) {
  {
    std::lock_guard lock(lock_);
    // Both lists must change together, since joinLines() writes out encodedLines_ and never looks
    // at current_.
    encodedLines_.insert(encodedLines_.begin(), encodeLine(entry));
    current_.insert(current_.begin(), std::move(entry));
    if (current_.size() > entryLimit) {
      current_.resize(entryLimit);
      encodedLines_.resize(entryLimit);
    }
    if (auto list = joinLines(encodedLines_)) defaults_.setData(defaultsKey, std::move(*list));
  }
  performOnMain(mainQueue_, lifetime_.weak(), [this] { publishNow(); });
}

void MCPActivityLog::publishNow() {
  std::vector<MCPActivityEntry> copy;
  {
    std::lock_guard lock(lock_);
    copy = current_;
  }
  // Set after the lock is released: a handler that calls record() would otherwise wait for a mutex
  // its own thread holds.
  entries_.set(std::move(copy));
}

}  // namespace wf
