#include "app/menu/rendered_section.h"

#include <algorithm>

namespace wf {

std::vector<RenderedSection> renderedSections(const std::vector<MenuSection>& displayedSections,
                                              const SectionProviderList& providers) {
  std::vector<RenderedSection> result;
  for (const MenuSection& section : displayedSections) {
    if (!section.isVisible) continue;
    auto provider = std::find_if(providers.begin(), providers.end(),
                                 [&](const auto& candidate) { return candidate->id() == section.id; });
    if (provider == providers.end()) continue;
    std::vector<SectionItem> items = (*provider)->items();
    const bool alwaysShown = std::find(alwaysShownSectionIds.begin(), alwaysShownSectionIds.end(), section.id) !=
                             alwaysShownSectionIds.end();
    if (items.empty() && !alwaysShown) continue;
    result.push_back({section, std::move(items)});
  }
  return result;
}

}  // namespace wf
