#include "app/menu/copied_mark.h"

namespace wf {

CopiedMark::CopiedMark(MainQueue& mainQueue, std::function<void()> changed)
    : mainQueue_(mainQueue), changed_(std::move(changed)) {}

void CopiedMark::mark(const Uuid& entry) {
  entry_ = entry;
  if (changed_) changed_();
  mainQueue_.asyncAfter(duration, lifetime_.guard([this, entry] {
    if (entry_ != entry) return;
    entry_.reset();
    if (changed_) changed_();
  }));
}

}  // namespace wf
