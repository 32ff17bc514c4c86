#pragma once
// An object that a module of the program makes (plugin_module.h), made when
// it is first used and then kept.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/diagnostics.h"
#include "platform/base/plugin_module.h"

namespace wf {

// An object a module makes, made on its first use and kept; a failure is
// kept too (and reported once, with `what` naming the feature), so later
// uses do not try again.
template <class T>
class MadeOnFirstUse {
 public:
  using Make = std::function<std::expected<std::unique_ptr<T>, PluginModuleError>()>;

  MadeOnFirstUse(std::string what, Make make) : what_(std::move(what)), make_(std::move(make)) {}

  // The object, made now on the first call; none when making it failed.
  T* get() {
    if (make_) {
      auto made = std::exchange(make_, nullptr)();
      if (made) {
        object_ = std::move(*made);
      } else {
        failure_ = std::move(made).error();
        logLine(what_ + " cannot be used: " + failure_->description());
      }
    }
    return object_.get();
  }
  // Whether the first use has come (and the object was made or failed).
  bool tried() const { return !make_; }
  // The object when it was made already; never makes it.
  T* ifMade() const { return object_.get(); }
  // Why making it failed; none before the first use and after a success.
  const std::optional<PluginModuleError>& failure() const { return failure_; }

 private:
  std::string what_;
  Make make_;
  std::unique_ptr<T> object_;
  std::optional<PluginModuleError> failure_;
};

}  // namespace wf
