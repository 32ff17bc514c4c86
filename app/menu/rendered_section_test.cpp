#include "app/menu/rendered_section.h"

#include <gtest/gtest.h>

#include "app/menu/menu_section_store.h"

namespace wf {
namespace {

std::vector<std::string> ids(const std::vector<RenderedSection>& sections) {
  std::vector<std::string> out;
  for (const auto& rendered : sections) out.push_back(rendered.section.id + ":" + std::to_string(rendered.items.size()));
  return out;
}

MeetingsSectionProvider noMeetings() {
  return MeetingsSectionProvider(CalendarAccess::granted, {}, {}, Date{}, Calendar::gregorian(TimeZone::utc()));
}

TEST(RenderedSections, EmptySectionsAreLeftOutExceptMeetingsAndTodaysNotes) {
  const std::vector<Shortcut> shortcuts = {
      Shortcut(Uuid::random(), 2, "Date", ShortcutAction::insertDate("yyyy"), true),
      Shortcut(Uuid::random(), 9, "Paste", ShortcutAction::pastePlainText(), true),
  };
  auto providers = makeSectionProviders(shortcuts, {}, noMeetings(), {});
  EXPECT_EQ(ids(renderedSections(MenuSectionStore::defaultSections(), providers)),
            (std::vector<std::string>{"meetings:0", "notebook.today:0", "shortcuts.dateTime:1",
                                      "shortcuts.clipboard:1"}));
}

TEST(RenderedSections, HiddenSectionsAndSectionsWithoutProviderAreSkipped) {
  std::vector<MenuSection> sections = MenuSectionStore::defaultSections();
  sections[1].isVisible = false;  // today's notes
  sections.insert(sections.begin(), MenuSection{"shortcuts.dictation", "Dictation", true, false, 0});
  auto providers = makeSectionProviders({}, {}, noMeetings(), {});
  EXPECT_EQ(ids(renderedSections(sections, providers)), std::vector<std::string>{"meetings:0"});
}

}  // namespace
}  // namespace wf
