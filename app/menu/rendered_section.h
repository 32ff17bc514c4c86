#pragma once
// One section as the menu window draws it: the stored section with the
// rows its provider gives at this rendering. Built afresh at every
// rendering, never stored.
#include <array>
#include <string_view>
#include <vector>

#include "app/menu/make_section_providers.h"
#include "app/menu/menu_section.h"
#include "app/menu/section_item.h"

namespace wf {

struct RenderedSection {
  MenuSection section;
  std::vector<SectionItem> items;
};

// Sections shown even while their provider has no rows.
inline constexpr std::array<std::string_view, 2> alwaysShownSectionIds = {"meetings", "notebook.today"};

// The displayed sections in order, without hidden ones, ones no provider
// serves, and empty ones other than the always-shown two.
std::vector<RenderedSection> renderedSections(const std::vector<MenuSection>& displayedSections,
                                              const SectionProviderList& providers);

}  // namespace wf
