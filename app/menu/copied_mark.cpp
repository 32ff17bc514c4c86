#include "app/menu/copied_mark.h"

namespace wf {

CopiedMark::CopiedMark(MainQueue& mainQueue, std::function<void()> changed)
    : mainQueue_(mainQueue), changed_(std::move(changed)) {}

CopiedMark::~CopiedMark() { self_.reset(); }

void CopiedMark::mark(const Uuid& entry) {
  entry_ = entry;
  if (changed_) changed_();
  mainQueue_.asyncAfter(duration, [weak = std::weak_ptr<CopiedMark*>(self_), entry] {
    auto self = weak.lock();
    if (!self) return;
    CopiedMark& mark = **self;
    if (mark.entry_ != entry) return;
    mark.entry_.reset();
    if (mark.changed_) mark.changed_();
  });
}

}  // namespace wf
