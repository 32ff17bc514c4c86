/*
 * Checks the General settings page by driving its controls and reading back three places: the
 * application state, the stored defaults and the fakes behind the page. Most tests open a fresh
 * page, act on one side and look at the other, since a control must write the state and also
 * follow a change made elsewhere. A write from a control is mostly read at once, while a widget is
 * read after the harness has settled. Tests that ask whether something is visible show the window
 * first. Two tests build the tab directly, to hand it services that differ from the page's.
 */
#include "app/settings/ui/general_tab.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <optional>

#include "app/caret/ui/caret_colour_picker.h"
#include "app/dictation/dictation_model_texts.h"
#include "app/settings/ui/guides_row.h"
#include "app/settings/ui/settings_style.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

using test::SettingsHarness;

// Opens the settings at the general section; the tests reach the tab, the window and the harness
// through it.
struct GeneralPage : test::OpenSection<GeneralTab> {
  GeneralPage() : OpenSection(SettingsTab::general) {}
};

TEST(GeneralTab, SwitchesWriteAppStateAndItsStoredKeyAndFollowChangesMadeElsewhere) {
  // One row for each switch: the accessor and the state field are member pointers, so the same
  // steps run on all three.
  struct Case {
    const char* name;
    QCheckBox& (GeneralTab::*control)();
    Published<bool> AppState::*field;
    const char* key;  // empty: not stored under a key of its own
  };
  const Case cases[] = {
      {"caret messages", &GeneralTab::caretMessagesSwitch, &AppState::showsCaretMessages, "showsCaretMessages"},
      {"next meeting", &GeneralTab::nextMeetingSwitch, &AppState::showsNextMeetingInMenuBar,
       "showsNextMeetingInMenuBar"},
      {"launch at login", &GeneralTab::launchAtLoginSwitch, &AppState::launchAtLogin, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A page for each case, so a switch clicked in one case cannot change the start of the next.
    GeneralPage page;
    QCheckBox& box = (page.tab->*c.control)();
    Published<bool>& field = page.s.state.*c.field;
    // The start value is read, not assumed, so the case holds for switches that start on and for
    // those that start off.
    const bool before = *field;
    EXPECT_EQ(box.isChecked(), before);
    // A click turns the box over, so a field that was false must read true at once, with no
    // settling in between.
    box.click();
    EXPECT_EQ(*field, !before);
    if (*c.key) {
      EXPECT_EQ(page.s.h.defaults.boolean(c.key), !before);
    }
    // The way back: the field changes without the box being touched, and the box must come to show
    // it.
    field.set(before);
    page.s.settle();
    EXPECT_EQ(box.isChecked(), before);
  }
}

// Both directions count: the first click registers the application, the second takes the
// registration away.
TEST(GeneralTab, LaunchAtLoginRegistersTheApplication) {
  GeneralPage page;
  page.tab->launchAtLoginSwitch().click();
  EXPECT_TRUE(page.s.h.loginItems.isRegistered());
  page.tab->launchAtLoginSwitch().click();
  EXPECT_FALSE(page.s.h.loginItems.isRegistered());
}

TEST(GeneralTab, TheActiveSwitchIsTheMenusSwitch) {
  GeneralPage page;
  // The state is started before the key interceptor is asked for; the ASSERT ends the test here if
  // there is none, since the lines below dereference it.
  page.s.state.start();
  ASSERT_NE(page.s.state.keyInterceptor(), nullptr);
  EXPECT_TRUE(page.tab->activeSwitch().isChecked());
  // The switch goes on, off, on by clicks and then off by toggleActive. After each click the state
  // and the running interceptor must agree with it.
  page.tab->activeSwitch().click();
  EXPECT_FALSE(*page.s.state.isActive);
  EXPECT_EQ(page.s.h.defaults.boolean("isActive"), false);
  EXPECT_FALSE(page.s.state.keyInterceptor()->isRunning());
  page.tab->activeSwitch().click();
  EXPECT_TRUE(*page.s.state.isActive);
  EXPECT_TRUE(page.s.state.keyInterceptor()->isRunning());
  // The menu's switch shows here too.
  page.s.state.toggleActive();
  // The toggle came from outside the tab, so the switch is read only after settling.
  page.s.settle();
  EXPECT_FALSE(page.tab->activeSwitch().isChecked());
}

// The button ids are the enum's values, so checkedId compares directly with an AppAppearance cast
// to int.
TEST(GeneralTab, TheAppearancePickerWritesTheAppearance) {
  GeneralPage page;
  EXPECT_EQ(page.tab->appearancePicker().checkedId(), int(AppAppearance::system));
  page.tab->appearancePicker().button(int(AppAppearance::dark))->click();
  EXPECT_EQ(*page.s.state.appearance, AppAppearance::dark);
  // The stored form is a word, not the enum's number.
  EXPECT_EQ(page.s.h.defaults.string("appearance"), "Dark");
  EXPECT_EQ(page.tab->appearancePicker().button(0)->text(), QStringLiteral("System"));
  // Set from outside, the picker must move its check from dark to light.
  page.s.state.appearance.set(AppAppearance::light);
  page.s.settle();
  EXPECT_EQ(page.tab->appearancePicker().checkedId(), int(AppAppearance::light));
}

// Goes from following the terminal to a preset colour and back, checking the flag and the
// visibility of the scheme rows at each stop.
TEST(GeneralTab, APresetColourStopsFollowingTheTerminalFirst) {
  GeneralPage page;
  // isVisible is true only when the parents are shown too, so without this the first check of the
  // rows would fail.
  page.window->show();
  page.s.state.matchesTerminal.set(true);
  page.s.settle();
  EXPECT_TRUE(page.tab->terminalSchemeRows().isVisible());

  // The picker hands out const swatches, while QTest::mouseClick takes a mutable widget, hence the
  // cast.
  QTest::mouseClick(const_cast<CaretColourSwatch*>(&page.tab->caretColourPicker().presetSwatch(CaretColour::graphite)),
                    Qt::LeftButton);
  page.s.settle();
  // One click does two things: it ends the following and makes graphite the caret's colour. The
  // colour is read through caretColour(), which must no longer answer with the terminal's.
  EXPECT_FALSE(*page.s.state.matchesTerminal);
  EXPECT_EQ(page.s.state.caretColour(), CaretColour::graphite);
  EXPECT_FALSE(page.tab->terminalSchemeRows().isVisible());

  // The terminal swatch turns the following on again, and the rows come back with it.
  QTest::mouseClick(const_cast<CaretColourSwatch*>(&page.tab->caretColourPicker().terminalSwatch()), Qt::LeftButton);
  page.s.settle();
  EXPECT_TRUE(*page.s.state.matchesTerminal);
  EXPECT_TRUE(page.tab->terminalSchemeRows().isVisible());
}

// Takes the rows through their texts in turn: nothing imported, a scheme imported, then a problem
// reported.
TEST(GeneralTab, TheSchemeRowsSayWhatTheStoreHolds) {
  GeneralPage page;
  TerminalSchemeRows& rows = page.tab->terminalSchemeRows();
  EXPECT_EQ(rows.name().text(), QStringLiteral("None yet"));
  EXPECT_EQ(rows.statusText(), QStringLiteral("Import an iTerm2, Ghostty or base16 scheme, or drop one onto Settings."));
  // The page's own services allow following the terminal, so the switch exists here; the sandbox
  // test below covers the other case.
  ASSERT_NE(rows.followSwitch(), nullptr);

  // An ASSERT, because the name and status checked next mean nothing unless the import worked.
  ASSERT_TRUE(page.s.state.importTerminalScheme(WF_FIXTURES_DIR "/schemes/base16/harbour-flat.yaml"));
  page.s.settle();
  EXPECT_EQ(rows.name().text(), QStringLiteral("Harbour Flat"));
  // Whether the scheme needed adjusting is the store's matter, so the expected status comes from
  // the store: its notice, or an empty text when there is none.
  const std::optional<std::string> notice = page.s.state.terminalSchemes().adjustmentNotice();
  EXPECT_EQ(rows.statusText(), notice ? QString::fromStdString(*notice) : QString());

  // A problem wins over the notice, also with a scheme.
  page.s.state.terminalSchemes().problem.set("Ghostty's theme \"Nope\" was not found.");
  page.s.settle();
  EXPECT_EQ(rows.statusText(), QStringLiteral("Ghostty's theme \"Nope\" was not found."));

  // The problem still stands, and the import button must open a file panel all the same.
  page.tab->terminalSchemeRows().importButton().click();
  EXPECT_EQ(page.s.h.fileChooser.openPanels.size(), 1u);
}

// The tab is built by hand, since the page offers no way to set mayFollowTerminal to false. The
// switch is then not created at all, so code that uses followSwitch() must expect null.
TEST(GeneralTab, TheFollowSwitchIsLeftOutInASandbox) {
  SettingsHarness s;
  GeneralTab tab({.state = s.state,
                  .workspace = s.h.workspace,
                  .alerts = s.h.alerts,
                  .addresses = {},
                  .acknowledgements = s.root.acknowledgements(),
                  .modelCredits = {},
                  .mayFollowTerminal = false});
  EXPECT_EQ(tab.terminalSchemeRows().followSwitch(), nullptr);
}

// Without the permission the row asks for it and shows the grant button; with it the text changes
// and the button goes.
TEST(GeneralTab, TheAccessibilityRowFollowsThePermission) {
  GeneralPage page;
  page.window->show();
  page.s.state.hasAccessibility.set(false);
  page.s.settle();
  EXPECT_EQ(page.tab->accessibilityText().text(), QStringLiteral("Accessibility access required"));
  EXPECT_TRUE(page.tab->grantAccessButton().isVisible());
  page.tab->grantAccessButton().click();
  // At least one prompting check is asked for, as their number is no part of the rule; the
  // settings address must be opened exactly once.
  EXPECT_GE(page.s.h.accessibility.promptingChecks(), 1);
  EXPECT_EQ(page.s.h.workspace.openedURLs().size(), 1u);
  page.s.state.hasAccessibility.set(true);
  page.s.settle();
  EXPECT_EQ(page.tab->accessibilityText().text(), QStringLiteral("Accessibility access granted"));
  EXPECT_FALSE(page.tab->grantAccessButton().isVisible());
}

// The form group a row of the page stands in.
settings_style::FormGroup* groupOf(const QWidget& row) {
  // Starts at the parent, so a row that is itself a group is not its own answer. With nested
  // groups the innermost is returned.
  for (QWidget* above = row.parentWidget(); above; above = above->parentWidget())
    if (auto* group = dynamic_cast<settings_style::FormGroup*>(above)) return group;
  // No group above the row; callers check for null before use.
  return nullptr;
}

// The reason is a second row in the group, so it is checked together with the hairlines: none for
// one shown row, one for two.
TEST(GeneralTab, TheAccessibilityRowSaysWhyTheKeysCannotBeRead) {
  GeneralPage page;
  page.window->show();
  page.s.state.hasAccessibility.set(false);
  page.s.settle();
  EXPECT_FALSE(page.tab->accessibilityReason().isVisible()) << "no reason known, none shown";
  // A hairline parts two shown rows; the one row shown has none under it.
  settings_style::FormGroup* group = groupOf(page.tab->accessibilityText());
  // The group is looked up once and used to the end of the test, while its rows are shown and
  // hidden.
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->shownHairlines(), 0);

  const std::string why = "The Vetch key needs an X11 session: this Wayland session has no X11 display";
  page.s.h.accessibility.setTrusted(false);
  page.s.h.accessibility.setUntrustedReason(why);
  // The flag is already false, so it is turned on and off again: the tab gets a change to follow
  // after the reason was set.
  page.s.state.hasAccessibility.set(true);
  page.s.state.hasAccessibility.set(false);
  page.s.settle();
  EXPECT_TRUE(page.tab->accessibilityReason().isVisible());
  EXPECT_EQ(page.tab->accessibilityReason().text().toStdString(), why);
  EXPECT_EQ(group->shownHairlines(), 1);

  // With the permission back the reason hides, and the hairline count returns from 1 to 0.
  page.s.h.accessibility.setTrusted(true);
  page.s.state.hasAccessibility.set(true);
  page.s.settle();
  EXPECT_FALSE(page.tab->accessibilityReason().isVisible());
  EXPECT_EQ(group->shownHairlines(), 0);
}

// The application is activated on both clicks, but the window opens only on the second, when there
// is an action to open it with.
TEST(GeneralTab, ShowWelcomeAgainOpensTheWelcomeWindowWhenWindowsCanOpen) {
  GeneralPage page;
  page.tab->showWelcomeButton().click();
  EXPECT_EQ(page.s.h.activation.activationCount(), 1);
  test::RecordingOpener opener;
  page.s.state.setOpenWindowAction(&opener);
  page.tab->showWelcomeButton().click();
  // Exactly one entry: the click made before the opener was set is not made up for later.
  EXPECT_EQ(opener.opened, std::vector<std::string>{"welcome"});
  EXPECT_EQ(page.s.h.activation.activationCount(), 2);
  // The opener is declared after the page and destroyed before it, so the state must let go of its
  // address first.
  page.s.state.setOpenWindowAction(nullptr);
}

// A date format other than the default and a shortcut of the user's own are set first, so the test
// can tell a real reset from a list left alone.
TEST(GeneralTab, ResetReplacesEveryShortcutWithTheDefaultsForTheFormatsWithoutAsking) {
  GeneralPage page;
  page.s.state.dateFormat.set("dd.MM.yyyy");
  page.s.state.addShortcut(Shortcut(Uuid::random(), 40, "My snippet", ShortcutAction::insertCustomText("hello"), true));
  // A copy of the stored list with the added shortcut in it, to show later that the reset was
  // stored too.
  const std::optional<std::string> storedBefore = page.s.h.defaults.data("shortcuts");

  page.tab->resetShortcutsButton().click();
  const std::vector<Shortcut>& now = *page.s.state.shortcuts;
  const std::vector<Shortcut> defaults = Shortcut::defaultShortcuts("dd.MM.yyyy", "HH:mm", false);
  // An ASSERT, since the loop indexes both lists with one counter.
  ASSERT_EQ(now.size(), defaults.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    // Labels and actions are compared one by one in order; the ids are left out.
    EXPECT_EQ(now[i].label, defaults[i].label);
    EXPECT_EQ(now[i].action, defaults[i].action);
    // No shortcut that starts dictation may be among the defaults.
    EXPECT_NE(now[i].action.kind(), ShortcutAction::Kind::dictate);
  }
  EXPECT_NE(page.s.h.defaults.data("shortcuts"), storedBefore);
  // The chosen date format must be found in the stored text, so the defaults were made for it and
  // not for a built-in format.
  EXPECT_NE(page.s.h.defaults.data("shortcuts")->find("dd.MM.yyyy"), std::string::npos);
}

TEST(GeneralTab, TheAboutRowsShowTheVersionAndTheAddressesThatAreSet) {
  GeneralPage page;
  // The expected number is a macro set by the build, so the test need not change with a release.
  EXPECT_EQ(page.tab->versionText().text(), QStringLiteral("Version ") + QStringLiteral(WF_TEST_PROJECT_VERSION));
  // The texts of all labels are joined, so the check does not depend on which label carries an
  // address.
  const QString shown = [&] {
    QString all;
    for (QLabel* label : page.tab->findChildren<QLabel*>()) all += label->text() + "\n";
    return all;
  }();
  EXPECT_TRUE(shown.contains(QStringLiteral("mailto:help@example.com")));
  EXPECT_TRUE(shown.contains(QStringLiteral("https://example.com")));

  // A second tab with no website and no mail address; only the guides address is set.
  SettingsHarness bare;
  GeneralTab tab({.state = bare.state,
                  .workspace = bare.h.workspace,
                  .alerts = bare.h.alerts,
                  .addresses = {.guidesPageAddress = "https://example.com/guides",
                                .aboutWebsiteAddress = std::nullopt,
                                .supportMailAddress = std::nullopt},
                  .acknowledgements = bare.root.acknowledgements(),
                  .modelCredits = {},
                  .mayFollowTerminal = true});
  // With no support address, no label may hold a mail link, not even an empty one.
  for (QLabel* label : tab.findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains(QStringLiteral("mailto:")));
}

// A click on the guides row, press and release straight to it (it may lie
// below the scrolled part of the form).
void clickGuides(GeneralPage& page) {
  // Shown and settled first, so that the layout has given the row its size before its centre is
  // computed.
  page.window->show();
  page.s.settle();
  // GuidesRow has no meta-object of its own, so findChild cannot tell it.
  GuidesRow* guides = nullptr;
  // All widgets are listed and tried by dynamic_cast; a second GuidesRow, if there were one, would
  // win over the first.
  for (QWidget* child : page.tab->findChildren<QWidget*>())
    if (auto* row = dynamic_cast<GuidesRow*>(child)) guides = row;
  // ASSERT macros need a function that returns void, which is why the row is not handed back to
  // the caller.
  ASSERT_NE(guides, nullptr);
  ASSERT_FALSE(guides->rect().isEmpty());
  const QPointF at = QRectF(guides->rect()).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The last buttons argument is the state after the event: the left button is down after the
    // press, and no button is after the release.
    QMouseEvent event(type, at, guides->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(guides, &event);
  }
}

// The address is handed to the workspace once, and no alert shows, as the opener has not answered
// yet.
TEST(GeneralTab, TheGuidesRowOpensTheGuidesPage) {
  GeneralPage page;
  clickGuides(page);
  EXPECT_EQ(page.s.h.workspace.openedURLs(), std::vector<std::string>{"https://example.com/guides"});
  EXPECT_TRUE(page.s.h.alerts.shown.empty());
}

// The opener's answer decides: the desktop may name no application for the
// page while the opener finds a browser all the same (BROWSER, or one on
// PATH). Only its failure raises the alert, which says where the guide is,
// even once the window is closed; no answer yet (it waits on the browser
// it started) is no failure.
TEST(GeneralTab, TheGuideIsNamedInAnAlertOnlyWhenTheOpenerSaysItFailed) {
  // The answer and the moment of closing vary; the alert column is what must follow from them.
  struct Case {
    const char* name;
    std::optional<bool> openerSaysOpened;  // none: no answer yet
    bool windowClosedFirst;
    bool alert;
  };
  const Case cases[] = {
      {"the opener opens it (an application named for the page, or a browser it finds)", true, false, false},
      {"the opener waits on the browser it started", std::nullopt, false, false},
      {"the opener fails, or nothing can open it", false, false, true},
      {"the opener fails once the window is closed", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneralPage page;
    clickGuides(page);
    EXPECT_EQ(page.s.h.workspace.openedURLs(), std::vector<std::string>{"https://example.com/guides"});
    EXPECT_TRUE(page.s.h.alerts.shown.empty()) << "before the opener answered";
    // Closing destroys the tab and its row while the opening is still pending, so the alert cannot
    // depend on either being there.
    if (c.windowClosedFirst) page.window.reset();
    // With no answer the step is left out and the opening stays pending, which must leave the
    // alerts empty.
    if (c.openerSaysOpened) page.s.h.workspace.finishOpenings(*c.openerSaysOpened);
    const std::vector<FakeAlerts::Shown> alert{
        {"Couldn't open the guide", "The guide is at\nhttps://example.com/guides\nOpen it in a web browser."}};
    // The whole list is compared, so a second alert or a different text fails as well as a missing
    // one.
    EXPECT_EQ(page.s.h.alerts.shown, c.alert ? alert : std::vector<FakeAlerts::Shown>{});
  }
}

TEST(GeneralTab, TheAcknowledgementsSheetOpensWithTheNoticesAndReturnClosesIt) {
  GeneralPage page;
  page.window->show();
  page.tab->acknowledgementsButton().click();
  AcknowledgementsView* sheet = page.tab->acknowledgementsSheet();
  ASSERT_NE(sheet, nullptr);
  // Copied out, since the sheet is gone after Return and the text is needed for the second
  // showing.
  const QString text = sheet->text().toPlainText();
  // The model's credits come first, as the application shows them.
  EXPECT_TRUE(text.startsWith(QString::fromUtf8(modelCreditsText().data(), qsizetype(modelCreditsText().size())) +
                              QStringLiteral("\n\n\nWrenfold uses the following software.")));
  EXPECT_TRUE(text.contains(QStringLiteral("==== libqt6core6")));
  // The sheet pointer must not be used after this line; the tab is asked again instead.
  QTest::keyClick(sheet, Qt::Key_Return);
  page.s.settle();
  EXPECT_EQ(page.tab->acknowledgementsSheet(), nullptr);

  // The second showing has the same text.
  page.tab->acknowledgementsButton().click();
  // The button must work again after the sheet was closed, and not find a stale pointer.
  ASSERT_NE(page.tab->acknowledgementsSheet(), nullptr);
  EXPECT_EQ(page.tab->acknowledgementsSheet()->text().toPlainText(), text);
}

}  // namespace
}  // namespace wf
