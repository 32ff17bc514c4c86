#pragma once
// The one way for work an object hands elsewhere (to the main queue, a
// timer, a watcher, a callback) to find out whether the object still lives.
// The object keeps a Lifetime as a member; guarded work does nothing once the
// member is gone or ended. The check is made where the work runs, so the
// owner must go on that same thread (the main thread, for all our owners).
#include <memory>
#include <utility>

namespace wf {

class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  // `work`, made to do nothing once the owner is gone. Any arguments are
  // passed on.
  template <class Work>
  auto guard(Work work) const {
    return [alive = weak(), work = std::move(work)](auto&&... arguments) mutable {
      if (alive.lock()) work(std::forward<decltype(arguments)>(arguments)...);
    };
  }

  // For helpers that take the token itself (performOnMain).
  std::weak_ptr<const void> weak() const { return token_; }

  // Ends it before the owner's members go, for a destructor that must stop
  // queued work first. Harmless when repeated.
  void end() { token_.reset(); }

 private:
  std::shared_ptr<const void> token_ = std::make_shared<char>();
};

}  // namespace wf
