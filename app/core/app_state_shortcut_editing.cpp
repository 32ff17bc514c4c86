// Changes the settings window makes to the shortcut list. At most one
// enabled shortcut answers a key: switching one on switches the others on
// its key off.
#include <algorithm>

#include "app/core/app_state.h"

namespace wf {

void AppState::addShortcut(Shortcut shortcut) {
  std::vector<Shortcut> updated = *shortcuts;
  updated.push_back(std::move(shortcut));
  shortcuts.set(std::move(updated));
}

void AppState::setShortcutEnabled(const Uuid& id, bool enabled) {
  auto found = std::find_if(shortcuts->begin(), shortcuts->end(), [&](const Shortcut& s) { return s.id() == id; });
  if (found == shortcuts->end()) return;
  const std::size_t index = static_cast<std::size_t>(found - shortcuts->begin());
  const std::uint16_t keyCode = found->keyCode;

  if (enabled && keyCode != Shortcut::noKey) {
    for (std::size_t i = 0; i < shortcuts->size(); ++i) {
      const Shortcut& other = (*shortcuts)[i];
      if (other.id() == id || other.keyCode != keyCode || !other.isEnabled) continue;
      // Each change is an assignment of the list, and saves it.
      std::vector<Shortcut> updated = *shortcuts;
      updated[i].isEnabled = false;
      shortcuts.set(std::move(updated));
    }
  }
  std::vector<Shortcut> updated = *shortcuts;
  updated[index].isEnabled = enabled;
  shortcuts.set(std::move(updated));
}

}  // namespace wf
