#include "app/menu/make_section_providers.h"

#include "app/keys/shortcut_category.h"
#include "app/menu/notebook_today_section_provider.h"
#include "app/menu/prompts_section_provider.h"
#include "app/menu/shortcut_section_provider.h"

namespace wf {

SectionProviderList makeSectionProviders(const std::vector<Shortcut>& shortcuts,
                                         std::vector<NotebookEntry> todayEntries, MeetingsSectionProvider meetings,
                                         std::vector<Prompt> prompts) {
  SectionProviderList providers;
  providers.push_back(std::make_shared<MeetingsSectionProvider>(std::move(meetings)));
  providers.push_back(std::make_shared<NotebookTodaySectionProvider>(std::move(todayEntries)));
  providers.push_back(std::make_shared<PromptsSectionProvider>(std::move(prompts)));
  for (ShortcutCategory category : allShortcutCategories) {
    if (category == ShortcutCategory::dictation) continue;
    // Each category's provider keeps its own shortcuts: a snippet of
    // megabytes is held once, not once for every section.
    std::vector<Shortcut> ofCategory;
    for (const Shortcut& shortcut : shortcuts)
      if (shortcut.action.category() == category) ofCategory.push_back(shortcut);
    providers.push_back(std::make_shared<ShortcutSectionProvider>(category, std::move(ofCategory)));
  }
  return providers;
}

}  // namespace wf
