#pragma once
// What assistants did through the bridge: one line per handled request,
// newest first, at most 200, kept across restarts.
//
// record() runs on the socket server's thread: it changes the working list
// and saves it under the lock (so saves follow the order of the changes),
// then publishes to the views' copy on the main thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_activity_entry.h"
#include "platform/base/lifetime.h"
#include "platform/base/published.h"
#include "platform/main_queue.h"
#include "platform/user_defaults.h"

namespace wf {

class MCPActivityLog {
 public:
  static constexpr std::string_view defaultsKey = "mcp.activity";
  static constexpr std::size_t entryLimit = 200;

  struct Services {
    UserDefaults& defaults;
    MainQueue& mainQueue;
  };

  // Starts from the stored list, even one longer than the limit (the next
  // record trims it). A stored list that does not decode starts the log
  // empty and is kept under the backup key.
  explicit MCPActivityLog(Services services);
  MCPActivityLog(const MCPActivityLog&) = delete;
  MCPActivityLog& operator=(const MCPActivityLog&) = delete;

  // The views' copy, newest first. Main thread.
  const std::vector<MCPActivityEntry>& entries() const { return entries_.value(); }
  Subscription observeEntries(std::function<void(const std::vector<MCPActivityEntry>&)> handler) {
    return entries_.subscribe(std::move(handler));
  }
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

  // Adds a line at the front, keeps the newest 200, saves and publishes.
  // Any thread.
  void record(MCPActivityEntry entry);

 private:
  void publishNow();

  UserDefaults& defaults_;
  MainQueue& mainQueue_;

  ChangeSignal willChange_;
  Published<std::vector<MCPActivityEntry>> entries_{{}, &willChange_};

  mutable std::mutex lock_;
  std::vector<MCPActivityEntry> current_;
  // Each line of current_ as stored JSON, so a request encodes only its own
  // line instead of the whole log; none where a line could not be encoded.
  std::vector<std::optional<std::string>> encodedLines_;

  // Publishes queued from other threads run only while this lives.
  Lifetime lifetime_;
};

}  // namespace wf
