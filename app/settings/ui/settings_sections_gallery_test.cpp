// The Shortcuts, Connections, Prompts and Meetings sections, light and
// dark, in the states worth seeing, written into the gallery for people to
// look at. Each is the settings window as the application builds it, open
// on the section; sheets open over it as they do there. Each picture is
// checked for its size, never pixel by pixel.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/settings/shortcuts_section.h"
#include "app/settings/ui/connections_tab.h"
#include "app/settings/ui/settings_test_support.h"
#include "app/settings/ui/shortcuts_tab.h"

namespace wf {
namespace {

using test::AppearanceHarness;

const char* schemeName(ColourScheme scheme) { return scheme == ColourScheme::dark ? "dark" : "light"; }

void writeToGallery(QWidget& widget, const QString& name) {
  QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
  ASSERT_TRUE(widget.grab().save(QStringLiteral(WF_GALLERY_DIR "/") + name + ".png"));
}

// The settings window open on `tab`, `height` points tall.
std::unique_ptr<SettingsView> openOn(AppearanceHarness& s, SettingsTab tab, int height) {
  s.state.settingsTab.set(tab);
  auto window = s.window();
  window->resize(760, height);
  window->show();
  s.settle();
  EXPECT_EQ(window->splitView().title().text().toStdString(), title(tab));
  return window;
}

TEST(SettingsSectionsGallery, Shortcuts) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const char* state : {"defaults", "recording", "automations"}) {
      AppearanceHarness s(scheme);
      std::vector<Shortcut> shortcuts = *s.state.shortcuts;
      shortcuts.push_back(ShortcutsSection::newKeyCombo(*ShortcutsSection::lowestFreeKeyCode(shortcuts)));
      Shortcut automation = ShortcutsSection::newAppleShortcut(*ShortcutsSection::lowestFreeKeyCode(shortcuts));
      automation.action = ShortcutAction::runAppleShortcut("tidy-downloads", true);
      shortcuts.push_back(automation);
      s.state.shortcuts.set(shortcuts);
      s.state.hasAccessibility.set(true);
      if (std::string_view(state) == "automations")
        s.state.availableAppleShortcuts.set({"backup-notes", "tidy-downloads", "weekly-report"});
      auto window = openOn(s, SettingsTab::shortcuts, 1620);
      auto* tab = static_cast<ShortcutsTab*>(window->splitView().page());
      if (std::string_view(state) == "recording") {
        QTest::mouseClick(&tab->rows()[0]->keyRecorder(), Qt::LeftButton);
        for (ShortcutRow* row : tab->rows())
          if (row->comboRecorder()) QTest::mouseClick(row->comboRecorder(), Qt::LeftButton);
      }
      EXPECT_GT(tab->rows().size(), 10u);
      writeToGallery(*window, QStringLiteral("settings-shortcuts-") + state + "-" + schemeName(scheme));
      if (std::string_view(state) != "automations") continue;
      // The automations' list, open over the window.
      for (ShortcutRow* row : tab->rows())
        if (AppleShortcutPicker* picker = row->automationPicker()) {
          ASSERT_NE(picker->chooser(), nullptr);
          picker->chooser()->showPopup();
          s.settle();
          writeToGallery(*picker->chooser()->view()->window(),
                         QStringLiteral("settings-shortcuts-automations-list-") + schemeName(scheme));
          picker->chooser()->hidePopup();
        }
    }
}

TEST(SettingsSectionsGallery, Connections) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    AppearanceHarness s(scheme);
    MCPConnectionStore& store = s.state.mcpConnections();
    auto window = openOn(s, SettingsTab::connections, 560);
    writeToGallery(*window, QStringLiteral("settings-connections-empty-") + schemeName(scheme));

    auto desktop = store.add("Claude Desktop", {MCPSpace::notebook, MCPSpace::prompts}, {MCPSpace::notebook},
                             s.h.scheduler.now());
    ASSERT_TRUE(desktop);
    s.settle();
    writeToGallery(*window, QStringLiteral("settings-connections-one-") + schemeName(scheme));
    ASSERT_TRUE(store.add("Claude Code", {MCPSpace::snippets}, {}, s.h.scheduler.now()));
    store.authenticate("not a token", s.h.scheduler.now());
    store.setMeetingsEnabled(true);
    const char* results[] = {"ok", "ok", "forbidden", "ok", "unauthorized"};
    for (int i = 0; i < 5; ++i)
      s.state.mcpActivity().record({.id = Uuid::random(),
                                    .time = s.h.scheduler.now(),
                                    .connection = i == 4 ? std::nullopt : std::optional<std::string>("Claude Desktop"),
                                    .tool = i % 2 ? "list_files" : "read_file",
                                    .space = i == 4 ? std::nullopt : std::optional(MCPSpace::notebook),
                                    .result = results[i]});
    s.settle();
    writeToGallery(*window, QStringLiteral("settings-connections-in-use-") + schemeName(scheme));

    auto* tab = static_cast<ConnectionsTab*>(window->splitView().page());
    tab->askToRevoke(*desktop);
    s.settle();
    ASSERT_NE(tab->revokeDialog(), nullptr);
    writeToGallery(*tab->revokeDialog(), QStringLiteral("settings-connection-revoke-") + schemeName(scheme));
    tab->revokeDialog()->reject();
    s.settle();

    tab->showAddSheet();
    AddConnectionSheet* sheet = tab->addSheet();
    QTest::keyClicks(&sheet->nameField(), "Claude");
    sheet->spaceToggle(MCPSpace::notebook)->click();
    sheet->readAndAddNotes().click();
    s.settle();
    writeToGallery(*sheet, QStringLiteral("settings-add-connection-") + schemeName(scheme));
    sheet->addButton().click();
    s.settle();
    EXPECT_EQ(sheet->setUp()->width(), 520);
    writeToGallery(*sheet, QStringLiteral("settings-connection-set-up-") + schemeName(scheme));
    sheet->reject();
  }
}

TEST(SettingsSectionsGallery, PromptsAndMeetings) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    {
      AppearanceHarness s(scheme);
      auto window = openOn(s, SettingsTab::prompts, 560);
      writeToGallery(*window, QStringLiteral("settings-prompts-empty-") + schemeName(scheme));
    }
    AppearanceHarness s(scheme);
    const std::string home = s.h.home.path();
    const std::string prompts = home + "/Prompts";
    std::filesystem::create_directories(prompts + "/summarise");
    std::ofstream(prompts + "/summarise/SKILL.md") << "---\nname: Summarise\n---\nSummarise {{selection}}";
    std::ofstream(prompts + "/reply.md") << "Reply politely.";
    std::ofstream(prompts + "/notes.md") << "\xFF\xFE";
    const std::string empty = home + "/Empty folder";
    std::filesystem::create_directories(empty);
    const std::string gone = home + "/Old prompts";
    std::filesystem::create_directories(gone);
    for (const std::string& folder : {prompts, empty, gone}) ASSERT_TRUE(s.state.promptsStore().addFolder(folder));
    std::filesystem::remove_all(gone);
    {
      auto window = openOn(s, SettingsTab::prompts, 560);
      writeToGallery(*window, QStringLiteral("settings-prompts-") + schemeName(scheme));
    }

    s.h.calendar.setAuthorization(CalendarAuthorization::fullAccess);
    s.h.calendar.addCalendar({.identifier = "w", .title = "Team", .sourceTitle = "Work"});
    s.h.calendar.addCalendar({.identifier = "h", .title = "Team", .sourceTitle = "Home"});
    s.h.calendar.addCalendar({.identifier = "b", .title = "Birthdays & Anniversaries", .sourceTitle = std::nullopt});
    s.state.meetingsSettings().excludedCalendarIDs.set({"b"});
    s.state.meetingsSettings().daysAhead.set(2);
    {
      auto window = openOn(s, SettingsTab::meetings, 1100);
      writeToGallery(*window, QStringLiteral("settings-meetings-no-folder-") + schemeName(scheme));
    }
    const std::string notes = home + "/Vault/Meetings";
    std::filesystem::create_directories(notes);
    s.state.meetingsSettings().folderBookmark.set(*FolderBookmark::makeBookmark(notes));
    auto window = openOn(s, SettingsTab::meetings, 1100);
    writeToGallery(*window, QStringLiteral("settings-meetings-") + schemeName(scheme));
  }
}

}  // namespace
}  // namespace wf
