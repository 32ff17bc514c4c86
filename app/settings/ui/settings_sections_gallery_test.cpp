// The settings sections built here, light and dark, in the states worth
// seeing, written into the gallery for people to look at. Each picture is
// checked for its size, never pixel by pixel.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>
#include <QTest>
#include <QVBoxLayout>

#include "app/core/ui/app_palette.h"
#include "app/settings/shortcuts_section.h"
#include "app/settings/ui/connections_tab.h"
#include "app/picker/ui/input_frame_style.h"
#include "app/settings/ui/meetings_tab.h"
#include "app/settings/ui/prompts_tab.h"
#include "app/settings/ui/settings_test_support.h"
#include "app/settings/ui/shortcuts_tab.h"

namespace wf {
namespace {

const char* schemeName(ColourScheme scheme) { return scheme == ColourScheme::dark ? "dark" : "light"; }

// The settings window's detail area: the palette of the appearance, the
// window's input edges and the standard margins.
std::unique_ptr<QWidget> detailArea(AppState& state, ColourScheme scheme, QSize size) {
  auto area = std::make_unique<QWidget>();
  area->setPalette(makeAppPalette(Theme{state.caretColours()}, scheme));
  area->setAutoFillBackground(true);
  InputFrameStyle::applyTo(*area);
  area->resize(size);
  auto* layout = new QVBoxLayout(area.get());
  layout->setContentsMargins(20, 20, 20, 20);
  return area;
}

void writeToGallery(QWidget& widget, const QString& name) {
  QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
  ASSERT_TRUE(widget.grab().save(QStringLiteral(WF_GALLERY_DIR "/") + name + ".png"));
}

TEST(SettingsSectionsGallery, Shortcuts) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const char* state : {"defaults", "recording"}) {
      test::AppStateHarness h;
      AppState& app = h.build();
      std::vector<Shortcut> shortcuts = *app.shortcuts;
      shortcuts.push_back(ShortcutsSection::newKeyCombo(*ShortcutsSection::lowestFreeKeyCode(shortcuts)));
      Shortcut automation = ShortcutsSection::newAppleShortcut(*ShortcutsSection::lowestFreeKeyCode(shortcuts));
      automation.action = ShortcutAction::runAppleShortcut("tidy-downloads", true);
      shortcuts.push_back(automation);
      app.shortcuts.set(shortcuts);
      app.hasAccessibility.set(true);
      auto area = detailArea(app, scheme, {760, 1500});
      auto* tab = new ShortcutsTab(app, {.clock = h.scheduler, .timeZone = TimeZone::utc()}, area.get());
      area->layout()->addWidget(tab);
      area->show();
      test::settle(h);
      if (std::string_view(state) == "recording") {
        QTest::mouseClick(&tab->rows()[0]->keyRecorder(), Qt::LeftButton);
        for (ShortcutRow* row : tab->rows())
          if (row->comboRecorder()) QTest::mouseClick(row->comboRecorder(), Qt::LeftButton);
      }
      EXPECT_GT(tab->rows().size(), 10u);
      writeToGallery(*area, QStringLiteral("settings-shortcuts-") + state + "-" + schemeName(scheme));
    }
}

TEST(SettingsSectionsGallery, Connections) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    test::AppStateHarness h;
    AppState& app = h.build();
    MCPConnectionStore& store = app.mcpConnections();
    auto area = detailArea(app, scheme, {760, 560});
    auto* tab = new ConnectionsTab({.store = store,
                                    .activity = app.mcpActivity(),
                                    .pasteboard = h.pasteboard,
                                    .clock = h.scheduler,
                                    .timeZone = TimeZone::utc(),
                                    .locale = Locale("en_US")},
                                   "/usr/lib/wrenfold/bin/wrenfold-mcp", area.get());
    area->layout()->addWidget(tab);
    area->show();
    test::settle(h);
    writeToGallery(*area, QStringLiteral("settings-connections-empty-") + schemeName(scheme));

    auto desktop = store.add("Claude Desktop", {MCPSpace::notebook, MCPSpace::prompts}, {MCPSpace::notebook},
                             h.scheduler.now());
    store.add("Claude Code", {MCPSpace::snippets}, {}, h.scheduler.now());
    ASSERT_TRUE(desktop);
    store.authenticate("not a token", h.scheduler.now());
    store.setMeetingsEnabled(true);
    const char* results[] = {"ok", "ok", "forbidden", "ok", "unauthorized"};
    for (int i = 0; i < 5; ++i)
      app.mcpActivity().record({.id = Uuid::random(),
                                .time = h.scheduler.now(),
                                .connection = i == 4 ? std::nullopt : std::optional<std::string>("Claude Desktop"),
                                .tool = i % 2 ? "list_files" : "read_file",
                                .space = i == 4 ? std::nullopt : std::optional(MCPSpace::notebook),
                                .result = results[i]});
    test::settle(h);
    writeToGallery(*area, QStringLiteral("settings-connections-in-use-") + schemeName(scheme));

    tab->showAddSheet();
    AddConnectionSheet* sheet = tab->addSheet();
    sheet->setPalette(area->palette());
    QTest::keyClicks(&sheet->nameField(), "Claude");
    sheet->spaceToggle(MCPSpace::notebook)->click();
    sheet->readAndAddNotes().click();
    test::settle(h);
    writeToGallery(*sheet, QStringLiteral("settings-add-connection-") + schemeName(scheme));
    sheet->addButton().click();
    test::settle(h);
    EXPECT_EQ(sheet->setUp()->width(), 520);
    writeToGallery(*sheet, QStringLiteral("settings-connection-set-up-") + schemeName(scheme));
    sheet->reject();
  }
}

TEST(SettingsSectionsGallery, PromptsAndMeetings) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    test::AppStateHarness h;
    AppState& app = h.build();
    const std::string prompts = h.home.path() + "/Prompts";
    std::filesystem::create_directories(prompts + "/summarise");
    std::ofstream(prompts + "/summarise/SKILL.md") << "---\nname: Summarise\n---\nSummarise {{selection}}";
    std::ofstream(prompts + "/reply.md") << "Reply politely.";
    std::ofstream(prompts + "/notes.md") << "\xFF\xFE";
    const std::string empty = h.home.path() + "/Empty folder";
    std::filesystem::create_directories(empty);
    const std::string gone = h.home.path() + "/Old prompts";
    std::filesystem::create_directories(gone);
    for (const std::string& folder : {prompts, empty, gone}) ASSERT_TRUE(app.promptsStore().addFolder(folder));
    std::filesystem::remove_all(gone);
    auto area = detailArea(app, scheme, {760, 560});
    area->layout()->addWidget(new PromptsTab(app, area.get()));
    area->show();
    test::settle(h);
    writeToGallery(*area, QStringLiteral("settings-prompts-") + schemeName(scheme));

    h.calendar.setAuthorization(CalendarAuthorization::fullAccess);
    h.calendar.addCalendar({.identifier = "w", .title = "Team", .sourceTitle = "Work"});
    h.calendar.addCalendar({.identifier = "h", .title = "Team", .sourceTitle = "Home"});
    h.calendar.addCalendar({.identifier = "b", .title = "Birthdays", .sourceTitle = std::nullopt});
    app.meetingsSettings().excludedCalendarIDs.set({"b"});
    app.meetingsSettings().daysAhead.set(2);
    const std::string notes = h.home.path() + "/Vault/Meetings";
    std::filesystem::create_directories(notes);
    app.meetingsSettings().folderBookmark.set(*FolderBookmark::makeBookmark(notes));
    auto meetings = detailArea(app, scheme, {760, 1000});
    meetings->layout()->addWidget(new MeetingsTab(app, {.clock = h.scheduler, .workspace = h.workspace}, meetings.get()));
    meetings->show();
    test::settle(h);
    writeToGallery(*meetings, QStringLiteral("settings-meetings-") + schemeName(scheme));
  }
}

}  // namespace
}  // namespace wf
