#include "app/settings/ui/settings_sections.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

namespace wf {
namespace {

SettingsSection labelled(SettingsTab tab, QString text) {
  return {tab, [text] { return new QLabel(text); }};
}

TEST(SettingsSections, TheSidebarListsRegisteredSectionsInTabOrderAndNeverDictation) {
  SettingsSections sections;
  EXPECT_TRUE(sections.sidebar().empty());
  sections.add(labelled(SettingsTab::formats, "formats"));
  sections.add(labelled(SettingsTab::dictation, "dictation"));
  sections.add(labelled(SettingsTab::general, "general"));
  sections.add(labelled(SettingsTab::menu, "menu"));
  EXPECT_EQ(sections.sidebar(), (std::vector{SettingsTab::general, SettingsTab::menu, SettingsTab::formats}));
  // Not listed, but still shown when selected.
  ASSERT_NE(sections.find(SettingsTab::dictation), nullptr);
  EXPECT_EQ(sections.find(SettingsTab::shortcuts), nullptr);
}

TEST(SettingsSections, ALaterRegistrationReplacesTheSection) {
  SettingsSections sections;
  sections.add(labelled(SettingsTab::menu, "first"));
  sections.add(labelled(SettingsTab::menu, "second"));
  EXPECT_EQ(sections.sidebar().size(), 1u);
  std::unique_ptr<QWidget> page(sections.find(SettingsTab::menu)->makePage());
  EXPECT_EQ(static_cast<QLabel*>(page.get())->text(), QStringLiteral("second"));
}

TEST(SettingsTabNames, EverySectionHasItsTitleAndSymbol) {
  struct Case {
    SettingsTab tab;
    std::string_view title, symbol;
  };
  const Case cases[] = {
      {SettingsTab::general, "General", "gear"},          {SettingsTab::shortcuts, "Shortcuts", "keyboard"},
      {SettingsTab::menu, "Menu", "menubar.rectangle"},   {SettingsTab::meetings, "Meetings", "person.2"},
      {SettingsTab::prompts, "Prompts", "text.cursor"},   {SettingsTab::connections, "Connections", "link"},
      {SettingsTab::formats, "Formats", "calendar"},      {SettingsTab::dictation, "Dictation", "mic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(caseName(c.tab)));
    EXPECT_EQ(title(c.tab), c.title);
    EXPECT_EQ(symbol(c.tab), c.symbol);
  }
}

}  // namespace
}  // namespace wf
