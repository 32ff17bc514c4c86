/*
 * Drives the settings window over fakes and checks what the user would see: titles, sidebar rows,
 * pages, input frames and the outcome of a drop. Each test builds its own harness and window.
 * Several act on the sidebar or on the application state and read the other side, to show that the
 * two stay in step. Where redraws or deferred work matter, the harness is settled before the
 * checks. The drop test calls the import directly, so drag events play no part in it.
 */
#include "app/settings/ui/settings_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include "app/picker/ui/input_frame_style.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

using test::SettingsHarness;

// Reads the rows from the top down, so comparing the result checks their order as well as their
// titles.
std::vector<QString> sidebarTitles(SettingsSplitView& view) {
  std::vector<QString> titles;
  for (int row = 0; row < view.sidebar().count(); ++row) titles.push_back(view.sidebar().item(row)->text());
  return titles;
}

// The root the application builds its window from, which the tests and
// the gallery build theirs from too.
TEST(SettingsView, TheSidebarListsSevenSectionsAndNeverDictation) {
  SettingsHarness s;
  auto window = s.window();
  EXPECT_EQ(sidebarTitles(window->splitView()),
            (std::vector<QString>{"General", "Shortcuts", "Menu", "Meetings", "Prompts", "Connections", "Formats"}));
  // The dictation section is registered although it has no row, so a missing row alone does not
  // mean a missing section.
  EXPECT_NE(s.root.sections().find(SettingsTab::dictation), nullptr);
  EXPECT_EQ(window->minimumSize(), QSize(760, 520));
  EXPECT_EQ(window->splitView().sidebar().width(), 190);
}

TEST(SettingsView, ChoosingARowSelectsItsSectionAndMakesItsPageAfresh) {
  SettingsHarness s;
  auto window = s.window();
  SettingsSplitView& view = window->splitView();
  EXPECT_EQ(view.title().text(), QStringLiteral("General"));
  EXPECT_EQ(view.sidebar().currentRow(), 0);

  view.sidebar().setCurrentRow(2);
  EXPECT_EQ(*s.state.settingsTab, SettingsTab::menu);
  EXPECT_EQ(view.title().text(), QStringLiteral("Menu"));
  // A QPointer becomes null when its widget is destroyed, which lets the check below tell a
  // deleted page from one kept for reuse.
  QPointer<QWidget> menuPage = view.page();

  // Row 2 is already current, so another row has to be chosen first for the second choice to be a
  // change.
  view.sidebar().setCurrentRow(0);
  view.sidebar().setCurrentRow(2);
  s.settle();
  EXPECT_TRUE(menuPage.isNull());
  EXPECT_NE(view.page(), nullptr);
}

TEST(SettingsView, ClearingTheSidebarSelectionKeepsTheSection) {
  SettingsHarness s;
  auto window = s.window();
  SettingsSplitView& view = window->splitView();
  view.sidebar().setCurrentRow(6);
  // clearSelection by itself leaves no row selected; the checks expect the view to select the row
  // of the current section again.
  view.sidebar().clearSelection();
  EXPECT_EQ(*s.state.settingsTab, SettingsTab::formats);
  ASSERT_EQ(view.sidebar().selectedItems().size(), 1);
  EXPECT_EQ(view.sidebar().selectedItems().front()->text(), QStringLiteral("Formats"));
  EXPECT_EQ(view.title().text(), QStringLiteral("Formats"));
}

TEST(SettingsView, DictationShowsWithoutASidebarRowUntilARowIsChosen) {
  SettingsHarness s;
  s.root.sections().add({SettingsTab::dictation, [] { return new QLabel("dictation page"); }});
  // The section and the selection are both set before the window is made, so the split view has to
  // start on a section without a row.
  s.state.settingsTab.set(SettingsTab::dictation);
  auto window = s.window();
  SettingsSplitView& view = window->splitView();
  EXPECT_EQ(view.title().text(), QStringLiteral("Dictation"));
  EXPECT_EQ(static_cast<QLabel*>(view.page())->text(), QStringLiteral("dictation page"));
  EXPECT_TRUE(view.sidebar().selectedItems().isEmpty());

  view.sidebar().setCurrentRow(0);
  EXPECT_EQ(*s.state.settingsTab, SettingsTab::general);
  EXPECT_EQ(view.title().text(), QStringLiteral("General"));
}

TEST(SettingsView, TheSectionFollowsTheApplicationsSelection) {
  SettingsHarness s;
  auto window = s.window();
  s.state.openSettings(SettingsTab::formats);
  EXPECT_EQ(window->splitView().title().text(), QStringLiteral("Formats"));
  EXPECT_EQ(window->splitView().sidebar().currentItem()->text(), QStringLiteral("Formats"));
}

// The window draws its inputs' edges visibly on light and dark; the pages
// are made after the window, each when first chosen.
TEST(SettingsView, EveryPageDrawsItsInputsWithTheWindowsEdges) {
  SettingsHarness s;
  auto window = s.window();
  const QStyle* style = window->style();
  ASSERT_NE(dynamic_cast<const InputFrameStyle*>(style), nullptr);
  for (SettingsTab tab : {SettingsTab::general, SettingsTab::menu, SettingsTab::formats}) {
    SCOPED_TRACE(title(tab));
    s.state.openSettings(tab);
    s.settle();
    ASSERT_NE(window->splitView().page(), nullptr);
    const QList<QWidget*> widgets = window->splitView().page()->findChildren<QWidget*>();
    EXPECT_FALSE(widgets.isEmpty());
    // Comparing pointers shows that the page's widgets use the window's own style object; a page
    // given a second style of the same class would fail.
    for (const QWidget* widget : widgets) EXPECT_EQ(widget->style(), style) << widget->metaObject()->className();
  }
}

// The icon lives in the desktop's tray: no page says "menu bar", and the
// texts that place something there name the tray.
TEST(SettingsView, EveryPageNamesTheTrayAndNoneTheMenuBar) {
  SettingsHarness s;
  auto window = s.window();
  window->show();
  struct Case {
    SettingsTab tab;
    std::vector<QString> texts;
  };
  // A page with an empty list is still searched for "menu bar"; the empty list only means that no
  // particular text is expected there.
  const Case cases[] = {
      {SettingsTab::general,
       {"Show next meeting in the tray",
        "A short note by the tray icon after a save, a conversion or something that didn't work."}},
      {SettingsTab::shortcuts, {}},
      {SettingsTab::menu, {"Choose the sections the tray menu shows. Drag to reorder."}},
      {SettingsTab::meetings, {}},
      {SettingsTab::prompts, {}},
      {SettingsTab::connections, {}},
      {SettingsTab::formats, {}},
      {SettingsTab::dictation, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(title(c.tab));
    s.state.openSettings(c.tab);
    s.settle();
    ASSERT_NE(window->splitView().page(), nullptr);
    QStringList shown;
    for (const QLabel* label : window->splitView().page()->findChildren<QLabel*>()) shown << label->text();
    for (const QAbstractButton* button : window->splitView().page()->findChildren<QAbstractButton*>())
      shown << button->text();
    for (const QString& text : shown) EXPECT_FALSE(text.contains(QStringLiteral("menu bar"))) << text.toStdString();
    for (const QString& text : c.texts) EXPECT_TRUE(shown.contains(text)) << text.toStdString();
  }
}

// WF_FIXTURES_DIR has to be a string literal, since it is joined to the "/" at compile time.
QUrl fixture(const char* relative) {
  return QUrl::fromLocalFile(QStringLiteral(WF_FIXTURES_DIR "/") + QString::fromUtf8(relative));
}

TEST(SettingsView, DroppedAddressesImportTheFirstFileOnly) {
  struct Case {
    const char* name;
    QList<QUrl> dropped;
    bool accepted;
    bool alerted;
  };
  // In the last case a valid scheme follows the README, yet nothing is imported: the first file
  // decides alone, and its failure raises the alert. Addresses without a file are refused with no
  // alert.
  const Case cases[] = {
      {"a web address", {QUrl("https://example.com/scheme.itermcolors")}, false, false},
      {"only web addresses", {QUrl("https://a.example"), QUrl("mailto:someone@example.com")}, false, false},
      {"a scheme after a web address", {QUrl("https://a.example"), fixture("schemes/base16/harbour-flat.yaml")},
       true, false},
      {"a scheme, then a file that is none", {fixture("schemes/base16/harbour-flat.yaml"), fixture("schemes/README.md")},
       true, false},
      {"a file that is no scheme", {fixture("schemes/README.md"), fixture("schemes/base16/harbour-flat.yaml")}, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsHarness s;
    // Starting away from General makes the outcome visible: an accepted import moves the selection
    // there, a refused one leaves it on Menu.
    s.state.settingsTab.set(SettingsTab::menu);
    auto window = s.window();
    EXPECT_EQ(window->importDroppedScheme(c.dropped), c.accepted);
    s.settle();
    EXPECT_EQ(!s.h.alerts.shown.empty(), c.alerted);
    if (c.alerted) {
      EXPECT_EQ(s.h.alerts.shown.front().message, "Couldn't import that scheme");
    }
    EXPECT_EQ(*s.state.settingsTab, c.accepted ? SettingsTab::general : SettingsTab::menu);
    EXPECT_EQ(s.state.terminalSchemes().scheme->has_value(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ((*s.state.terminalSchemes().scheme)->name, "Harbour Flat");
      EXPECT_TRUE(*s.state.matchesTerminal);
      EXPECT_EQ(window->splitView().title().text(), QStringLiteral("General"));
    }
  }
}

}  // namespace
}  // namespace wf
