#include "app/settings/ui/settings_sections.h"

namespace wf {

void SettingsSections::add(SettingsSection section) {
  const SettingsTab tab = section.tab;
  sections_.insert_or_assign(tab, std::move(section));
}

const SettingsSection* SettingsSections::find(SettingsTab tab) const {
  auto found = sections_.find(tab);
  return found == sections_.end() ? nullptr : &found->second;
}

std::vector<SettingsTab> SettingsSections::sidebar() const {
  std::vector<SettingsTab> rows;
  for (SettingsTab tab : allSettingsTabs)
    if (isListedInSidebar(tab) && sections_.contains(tab)) rows.push_back(tab);
  return rows;
}

}  // namespace wf
