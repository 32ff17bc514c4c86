#pragma once
// Parts of the program built as modules of their own (shared objects beside
// the program), so the libraries a feature needs are mapped when it is first
// used rather than before main() runs. A module is loaded once and never
// unloaded: what it made may live until the process ends.
#include <expected>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/base/error.h"

namespace wf {

// Why a module could not be used: the system's text.
struct PluginModuleError {
  std::string message;
  std::string description() const { return message; }
  friend bool operator==(const PluginModuleError&, const PluginModuleError&) = default;
};

// The module at `path` loaded (with every symbol bound now, so a missing
// library fails here rather than on a later call), and the address of its
// entry point `entry`.
[[nodiscard]] std::expected<void*, PluginModuleError> loadPluginEntry(const std::string& path, const char* entry);

// What the module's entry point `entryName` makes from `arguments`. `Entry`
// is the entry's function type, as the module's header declares it
// (extern "C", returning a new object the caller owns):
//   makeFromPlugin<decltype(wrenfoldMakeCalendarStore)>(path, "wrenfoldMakeCalendarStore", mainQueue)
template <class Entry, class... Arguments>
[[nodiscard]] auto makeFromPlugin(const std::string& path, const char* entryName, Arguments&&... arguments)
    -> std::expected<std::unique_ptr<std::remove_pointer_t<std::invoke_result_t<Entry*, Arguments...>>>,
                     PluginModuleError> {
  using Made = std::remove_pointer_t<std::invoke_result_t<Entry*, Arguments...>>;
  auto address = loadPluginEntry(path, entryName);
  if (!address) return propagate(address);
  auto* entry = reinterpret_cast<Entry*>(*address);
  return std::unique_ptr<Made>(entry(std::forward<Arguments>(arguments)...));
}

}  // namespace wf
