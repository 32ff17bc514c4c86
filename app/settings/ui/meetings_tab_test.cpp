/*
 * Drives the Meetings tab against a test harness whose calendar, workspace, file chooser and home
 * folder the tests control. A test sets up these doubles, shows the tab, acts on its widgets and
 * then checks both the stored settings and what the tab shows. Settings are saved during the
 * action itself, so they can be read at once. The widgets follow in a queued redraw, so a test
 * settles the harness before it reads them again.
 */
#include "app/settings/ui/meetings_tab.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "app/meetings/calendars_unavailable_text.h"
#include "app/meetings/meeting_template.h"
#include "app/menu/meetings_section_provider.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

// Member order matters: the state is built from the harness, and the tab, which holds references
// into both, is declared last so that it is destroyed first.
struct MeetingsFixture {
  test::AppStateHarness h;
  AppState& state = h.build();
  std::unique_ptr<MeetingsTab> tab;

  // Kept apart from construction so that a test can set the calendar's authorization and contents
  // before the tab first reads them.
  void show() {
    tab = std::make_unique<MeetingsTab>(state, MeetingsTab::Services{.clock = h.scheduler, .workspace = h.workspace});
    tab->resize(760, 900);
    tab->show();
    test::settle(h);
  }
  MeetingsSettings& settings() { return state.meetingsSettings(); }
};

TEST(MeetingsTab, AccessFlowFromAskingToTheCalendars) {
  MeetingsFixture f;
  // This is only the answer held ready; it is delivered when answerAccessRequests runs after the
  // click. Until then access is undecided, so the button offers to ask and no calendar is listed.
  f.h.calendar.setRequestAnswer(CalendarAuthorization::fullAccess);
  f.h.calendar.addCalendar({.identifier = "a", .title = "Team", .sourceTitle = "Work"});
  f.h.calendar.addCalendar({.identifier = "b", .title = "Team", .sourceTitle = "Home"});
  f.show();
  ASSERT_NE(f.tab->accessButton(), nullptr);
  EXPECT_EQ(f.tab->accessButton()->text(), QStringLiteral("Allow Calendar Access…"));
  EXPECT_TRUE(f.tab->calendarToggles().empty());
  EXPECT_EQ(f.tab->daysAheadLabel().text(), QStringLiteral("Days ahead: 0 (today only)"));
  f.tab->accessButton()->click();
  f.h.calendar.answerAccessRequests();
  test::settle(f.h);
  ASSERT_EQ(f.tab->calendarToggles().size(), 2u);
  EXPECT_EQ(f.tab->accessButton(), nullptr);
  // Both on; turning one off stores its identifier, on again removes it.
  f.tab->calendarToggles()[1]->click();
  // The setting holds the calendars that are off, so an empty set means all count. The second
  // toggle is "a" from Work although it was added first: "b" from Home stands before it.
  EXPECT_EQ(*f.settings().excludedCalendarIDs, (std::set<std::string>{"a"}));
  test::settle(f.h);
  // The toggles are fetched again after settling, because a redraw may have replaced the ones held
  // before.
  f.tab->calendarToggles()[1]->click();
  EXPECT_TRUE(f.settings().excludedCalendarIDs->empty());
}

// A calendar's name is the user's: its ampersands are shown, and none of
// them turns the next letter into a keyboard shortcut.
TEST(MeetingsTab, CalendarNamesAreShownAsTheyAre) {
  MeetingsFixture f;
  f.h.calendar.setAuthorization(CalendarAuthorization::fullAccess);
  const std::vector<std::string> titles = {"Birthdays & Anniversaries", "R&D", "Tom && Jerry", "Ends with &", "Team"};
  for (std::size_t i = 0; i < titles.size(); ++i)
    f.h.calendar.addCalendar({.identifier = std::to_string(i), .title = titles[i], .sourceTitle = "Work"});
  f.show();
  ASSERT_EQ(f.tab->calendarToggles().size(), titles.size());
  for (QCheckBox* toggle : f.tab->calendarToggles()) {
    const QString text = toggle->text();
    SCOPED_TRACE(text.toStdString());
    // An unescaped "R&D" would fail here, since Qt would read it as the shortcut Alt+D.
    EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty());
    QString shown = text;
    // Undoes the doubling to get the name as drawn. "Tom && Jerry" has to arrive as "Tom &&&&
    // Jerry" to come back whole; left unescaped it would shrink to "Tom & Jerry" and match no
    // title.
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    EXPECT_NE(std::find(titles.begin(), titles.end(), shown.toStdString()), titles.end());
  }
}

// The orange symbol of a problem stands centred on the line it begins, not
// above the words.
TEST(MeetingsTab, AProblemsSymbolSitsOnItsLine) {
  MeetingsFixture f;
  f.show();
  // With no folder chosen the row shows a problem, which gives this test its symbol and text.
  ASSERT_EQ(f.tab->folderTexts(), QStringList{QStringLiteral("Choose a folder")});
  auto* symbol = f.tab->findChild<QLabel*>(QStringLiteral("problemSymbol"));
  auto* text = f.tab->findChild<QLabel*>(QStringLiteral("problemText"));
  ASSERT_NE(symbol, nullptr);
  ASSERT_NE(text, nullptr);
  // Both y() values count from the parent's top, so they can be compared only under the same
  // parent.
  ASSERT_EQ(symbol->parentWidget(), text->parentWidget());
  const double symbolMiddle = symbol->y() + symbol->height() / 2.0;
  // Uses the height of one line of the font, not of the label, so the middle is that of the first
  // line even if the text wraps. Dividing by 2.0 keeps the half pixel.
  const double lineMiddle = text->y() + text->contentsRect().top() + QFontMetrics(text->font()).height() / 2.0;
  EXPECT_NEAR(symbolMiddle, lineMiddle, 0.5);
}

TEST(MeetingsTab, DeniedAccessOpensThePermissionPageAndNoCalendarsSaySo) {
  MeetingsFixture f;
  f.h.calendar.setAuthorization(CalendarAuthorization::denied);
  f.show();
  ASSERT_NE(f.tab->accessButton(), nullptr);
  EXPECT_EQ(f.tab->accessButton()->text(), QStringLiteral("Open Privacy Settings…"));
  f.tab->accessButton()->click();
  EXPECT_EQ(f.h.workspace.openedURLs(),
            std::vector<std::string>{std::string(MeetingsSectionProvider::calendarSettingsURL)});

  // The access changes outside the tab. Hiding and showing it stands for the user coming back from
  // the permission page, and the tab must then read the access afresh. No calendar was added, so
  // full access leads to the text for an empty list.
  f.h.calendar.setAuthorization(CalendarAuthorization::fullAccess);
  f.tab->hide();
  f.tab->show();
  test::settle(f.h);
  ASSERT_NE(f.tab->accessText(), nullptr);
  EXPECT_EQ(f.tab->accessText()->text(), QStringLiteral("No calendars in GNOME Calendar or Evolution."));
}

TEST(MeetingsTab, WithoutACalendarServiceItSaysWhereCalendarsComeFrom) {
  MeetingsFixture f;
  f.h.calendar.setAuthorization(CalendarAuthorization::unavailable);
  f.show();
  EXPECT_EQ(f.tab->accessButton(), nullptr) << "there is no permission to ask for";
  ASSERT_NE(f.tab->accessText(), nullptr);
  // The length is passed along with the pointer, so the conversion does not depend on a
  // terminating null.
  EXPECT_EQ(f.tab->accessText()->text(), QString::fromUtf8(CalendarsUnavailableText::help.data(),
                                                           qsizetype(CalendarsUnavailableText::help.size())));
  EXPECT_TRUE(f.tab->calendarToggles().empty());
}

TEST(MeetingsTab, DaysAheadStaysWithinAWeek) {
  MeetingsFixture f;
  f.show();
  f.tab->daysAhead().setValue(3);
  EXPECT_EQ(*f.settings().daysAhead, 3);
  test::settle(f.h);
  EXPECT_EQ(f.tab->daysAheadLabel().text(), QStringLiteral("Days ahead: 3"));
  // Values out of range are pulled to the nearest end, not refused: 9 is stored as 7 and -1 as 0.
  f.tab->daysAhead().setValue(9);
  EXPECT_EQ(*f.settings().daysAhead, 7);
  f.tab->daysAhead().setValue(-1);
  EXPECT_EQ(*f.settings().daysAhead, 0);
}

TEST(MeetingsTab, DestinationAndFolderRow) {
  MeetingsFixture f;
  f.show();
  EXPECT_EQ(f.tab->folderTexts(), QStringList{QStringLiteral("Choose a folder")});
  EXPECT_EQ(f.tab->folderButton()->text(), QStringLiteral("Choose…"));
  const std::string notes = f.h.home.path() + "/Notes";
  std::filesystem::create_directories(notes);
  // The choice is queued before the click, and the folder has to exist by then to be shown as
  // usable.
  f.h.fileChooser.willChoose({notes});
  f.tab->folderButton()->click();
  test::settle(f.h);
  EXPECT_EQ(f.tab->folderTexts(), QStringList{QString::fromStdString(notes)});

  // Emits the signal of a user's pick directly, because setCurrentIndex would not emit activated.
  // Index 1 is Notion and index 0 the folder.
  f.tab->destination().activated(1);
  test::settle(f.h);
  EXPECT_EQ(*f.settings().destination, MeetingDestination::notion);
  EXPECT_TRUE(f.tab->notionHint().isVisible());
  EXPECT_FALSE(f.tab->folderPart().isVisible());
  f.tab->destination().activated(0);
  test::settle(f.h);
  EXPECT_TRUE(f.tab->folderPart().isVisible());
  // Switching to Notion and back must not forget the chosen folder.
  EXPECT_EQ(f.tab->folderTexts(), QStringList{QString::fromStdString(notes)});

  // The folder goes away: it is offered to be chosen again, with its path.
  std::filesystem::remove_all(notes);
  f.tab->hide();
  f.tab->show();
  test::settle(f.h);
  EXPECT_EQ(f.tab->folderTexts(),
            (QStringList{QStringLiteral("Wrenfold can no longer open this folder."), QString::fromStdString(notes)}));
  EXPECT_EQ(f.tab->folderButton()->text(), QStringLiteral("Choose Folder Again…"));
}

TEST(MeetingsTab, FieldsSaveAsTypedAndResetLeavesTheTags) {
  MeetingsFixture f;
  f.show();
  // Selecting first makes the typing replace the default pattern; otherwise the keys would be
  // added to it.
  f.tab->titlePattern().selectAll();
  QTest::keyClicks(&f.tab->titlePattern(), "{{title}}");
  EXPECT_EQ(*f.settings().titlePattern, "{{title}}");
  QTest::keyClicks(&f.tab->tags(), "work");
  EXPECT_EQ(*f.settings().tags, "work");
  f.tab->templateEditor().setPlainText(QStringLiteral("# {{title}}"));
  EXPECT_EQ(*f.settings().templateText, "# {{title}}");
  test::settle(f.h);
  f.tab->resetButton().click();
  test::settle(f.h);
  EXPECT_EQ(*f.settings().templateText, defaultMeetingTemplate);
  EXPECT_EQ(*f.settings().titlePattern, defaultTitlePattern);
  EXPECT_EQ(*f.settings().tags, "work");
  // The field itself must show the default again, not just the setting behind it.
  EXPECT_EQ(f.tab->titlePattern().text().toStdString(), defaultTitlePattern);
}

}  // namespace
}  // namespace wf
