/*
 * Gives the settings window one factory for each of four sections. Registering makes no page; each
 * factory builds a new one when it is called, from the state and the services it captured.
 */
#include "app/settings/ui/section_pages.h"

#include "app/settings/ui/connections_tab.h"
#include "app/settings/ui/meetings_tab.h"
#include "app/settings/ui/prompts_tab.h"
#include "app/settings/ui/shortcuts_tab.h"

namespace wf {

void SectionPages::registerWith(SettingsSections& sections, AppState& state, Services services) {
  // The services are captured by copy because the parameter is gone when the factory runs. The
  // state is captured by reference, as are the clock, workspace and pasteboard inside the copy, so
  // all of these must outlive the sections.
  sections.add({SettingsTab::shortcuts, [&state, services] {
                  return new ShortcutsTab(state, {.clock = services.clock,
                                                  .timeZone = services.timeZone,
                                                  .makeAccessibilityBanner = services.makeAccessibilityBanner});
                }});
  sections.add({SettingsTab::meetings, [&state, services] {
                  return new MeetingsTab(state, {.clock = services.clock, .workspace = services.workspace});
                }});
  // The page is made without a parent, so the caller of the factory has to take ownership.
  sections.add({SettingsTab::prompts, [&state] { return new PromptsTab(state); }});
  sections.add({SettingsTab::connections, [&state, services] {
                  return new ConnectionsTab({.store = state.mcpConnections(),
                                             .activity = state.mcpActivity(),
                                             .pasteboard = services.pasteboard,
                                             .clock = services.clock,
                                             .timeZone = services.timeZone},
                                            services.relayPath());
                }});
}

}  // namespace wf
