#pragma once
// The "Copied" mark of the menu's notebook rows: the row whose text was
// just copied shows it for 1.5 s. A newer copy moves the mark at once;
// each expiry clears only the row it was scheduled for.
//
// Main thread only. The mark lives as long as its menu window.
#include <functional>
#include <optional>

#include "platform/base/lifetime.h"
#include "platform/base/uuid.h"
#include "platform/main_queue.h"

namespace wf {

class CopiedMark {
 public:
  static constexpr double duration = 1.5;

  // `changed` runs after every change of the marked row.
  CopiedMark(MainQueue& mainQueue, std::function<void()> changed);
  CopiedMark(const CopiedMark&) = delete;
  CopiedMark& operator=(const CopiedMark&) = delete;

  // The row that shows "Copied"; none when no row does.
  const std::optional<Uuid>& entry() const { return entry_; }

  // Marks the row and schedules its expiry.
  void mark(const Uuid& entry);

 private:
  MainQueue& mainQueue_;
  std::function<void()> changed_;
  std::optional<Uuid> entry_;
  // What the scheduled expiries check.
  Lifetime lifetime_;
};

}  // namespace wf
