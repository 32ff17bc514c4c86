#pragma once
// The sections the settings window can show, registered by tab. The
// sidebar lists the registered sections that the sidebar shows, in the
// order of SettingsTab; a section not registered (yet) is not listed and
// its tab shows an empty page, never a placeholder row.
//
// Main thread only.
#include <map>
#include <vector>

#include "app/settings/ui/settings_section.h"

namespace wf {

class SettingsSections {
 public:
  // Registers a section; a later registration of the same tab replaces it.
  void add(SettingsSection section);

  // The registered section of a tab; null when none is.
  const SettingsSection* find(SettingsTab tab) const;

  // The sidebar's rows: registered tabs listed in the sidebar, in
  // SettingsTab order.
  std::vector<SettingsTab> sidebar() const;

 private:
  std::map<SettingsTab, SettingsSection> sections_;
};

}  // namespace wf
