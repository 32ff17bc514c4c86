// Every symbol and the chosen appearance segment of the settings window
// stand out from the window (3:1) in both schemes: drawn in the window's
// scheme when their page is made (before the page joins the window, as the
// window makes it) and again when the scheme changes while they are shown.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app/settings/shortcuts_section.h"
#include "app/settings/ui/general_tab.h"
#include "app/settings/ui/prompts_tab.h"
#include "app/settings/ui/settings_test_support.h"
#include "app/settings/ui/shortcuts_tab.h"

namespace wf {
namespace {

using test::AppearanceHarness;

// The label is found by its object name. This function returns a value, so it cannot use ASSERT: a
// missing label is recorded as a failure and an empty image goes back, which lets the other cases
// still run.
QImage labelPicture(QWidget* page, const char* name) {
  auto* label = page->findChild<QLabel*>(QString::fromUtf8(name));
  if (!label) {
    ADD_FAILURE() << "no symbol " << name;
    return {};
  }
  return label->pixmap().toImage();
}

// Takes a pointer so that a caller with no button to offer can pass null and get a recorded
// failure instead of a crash.
QImage iconPicture(const QAbstractButton* button) {
  if (!button) {
    ADD_FAILURE() << "no button";
    return {};
  }
  return button->icon().pixmap(QSize(32, 32)).toImage();
}

// The cast is unchecked, so it holds just for a page made for SettingsTab::shortcuts. Each entry
// of the table below must name the tab whose page type its function casts to.
ShortcutsTab* shortcutsPage(QWidget* page) { return static_cast<ShortcutsTab*>(page); }

// One thing to measure and the section it stands in. The function runs twice on the same page,
// before and after the scheme changes, so it looks its symbol up anew each time and keeps no
// picture between the calls.
struct Shown {
  const char* name;
  SettingsTab tab;
  // Contrast against `window` of what the case measures on `page`.
  std::function<double(QWidget* page, const QColor& window)> contrast;
};

double symbol(const QImage& picture, const QColor& window) { return test::strongestContrast(picture, window); }

const Shown shown[] = {
    {"Shortcuts: the add buttons' plus", SettingsTab::shortcuts,
     [](QWidget* page, const QColor& window) {
       return symbol(iconPicture(&shortcutsPage(page)->addSnippetButton()), window);
     }},
    {"Shortcuts: a snippet's delete symbol", SettingsTab::shortcuts,
     [](QWidget* page, const QColor& window) {
       ShortcutsTab* tab = shortcutsPage(page);
       std::size_t snippet = 0;
       // The delete button is asked for by position, so the first row with a snippet field
       // supplies its own.
       for (ShortcutRow* row : tab->rows())
         if (row->snippetField()) {
           snippet = row->position();
           break;
         }
       return symbol(iconPicture(tab->deleteButton(snippet)), window);
     }},
    {"Shortcuts: the automations' refresh symbol", SettingsTab::shortcuts,
     [](QWidget* page, const QColor& window) {
       for (ShortcutRow* row : shortcutsPage(page)->rows())
         if (row->automationPicker()) return symbol(iconPicture(&row->automationPicker()->refreshButton()), window);
       // Zero is below the 3.0 the test asks for, so a missing row also fails the contrast check.
       ADD_FAILURE() << "no automation row";
       return 0.0;
     }},
    {"Prompts: a folder's drag handle", SettingsTab::prompts,
     [](QWidget* page, const QColor& window) { return symbol(labelPicture(page, "line.3.horizontal"), window); }},
    {"Prompts: a folder's remove symbol", SettingsTab::prompts,
     [](QWidget* page, const QColor& window) {
       // Calling front() on an empty list is undefined, so an empty list becomes a null button,
       // which iconPicture reports.
       const auto& rows = static_cast<PromptsTab*>(page)->rows();
       return symbol(iconPicture(rows.empty() ? nullptr : &rows.front()->removeButton()), window);
     }},
    {"Menu: a row's drag handle", SettingsTab::menu,
     [](QWidget* page, const QColor& window) { return symbol(labelPicture(page, "line.3.horizontal"), window); }},
    {"Meetings: the warning before \"Choose a folder\"", SettingsTab::meetings,
     [](QWidget* page, const QColor& window) { return symbol(labelPicture(page, "problemSymbol"), window); }},
    {"General: the granted access's check", SettingsTab::general,
     [](QWidget* page, const QColor& window) { return symbol(labelPicture(page, "accessibilitySymbol"), window); }},
    {"General: the guides arrow", SettingsTab::general,
     [](QWidget* page, const QColor& window) { return symbol(labelPicture(page, "arrow.up.right"), window); }},
    {"General: the support address's envelope", SettingsTab::general,
     [](QWidget* page, const QColor& window) { return symbol(labelPicture(page, "envelope"), window); }},
    {"General: the chosen appearance", SettingsTab::general,
     [](QWidget* page, const QColor& window) {
       QAbstractButton* chosen = static_cast<GeneralTab*>(page)->appearancePicker().checkedButton();
       // The pixel read is in the middle column, three rows down. At one pixel per unit that row
       // clears the segment's focus ring: inset by 2 and drawn 1.5 wide, the ring ends at 2.75.
       // The segment is 10 taller than its line of text, so the row also stays above the title.
       const QImage picture = chosen->grab().toImage();
       // The segment's fill, above its title.
       const QColor fill = picture.pixelColor(picture.width() / 2, 3);
       return contrastRatio(test::rgbOf(fill), test::rgbOf(window));
     }},
};

// The page of `tab` with what the cases look at: an automation, a snippet,
// a prompt folder, no meeting-notes folder.
void arrange(AppearanceHarness& s) {
  // The list is copied, extended and set as a whole. Only an automation is added, on the lowest
  // free key, so the snippet cases rely on a snippet already among the shortcuts the harness
  // starts with. A key must be free, since the optional result is dereferenced unchecked.
  std::vector<Shortcut> shortcuts = *s.state.shortcuts;
  shortcuts.push_back(ShortcutsSection::newAppleShortcut(*ShortcutsSection::lowestFreeKeyCode(shortcuts)));
  s.state.shortcuts.set(shortcuts);
  // The General case looks for the symbol of granted access, so access is set as granted before
  // the window is made.
  s.state.hasAccessibility.set(true);
  const std::string prompts = s.h.home.path() + "/Prompts";
  std::filesystem::create_directories(prompts);
  ASSERT_TRUE(s.state.promptsStore().addFolder(prompts));
}

const char* nameOf(ColourScheme scheme) { return scheme == ColourScheme::dark ? "dark" : "light"; }

TEST(SettingsColours, SymbolsAndTheChosenSegmentStandOutFromTheWindowInBothSchemes) {
  // Both starting schemes are needed: a symbol drawn once and never redrawn could pass as made and
  // still fade after the change in just one direction. Eleven cases in two orders give 22 passes,
  // each with its own harness, so no pass inherits another's state.
  for (ColourScheme first : {ColourScheme::light, ColourScheme::dark})
    for (const Shown& c : shown) {
      const ColourScheme then = first == ColourScheme::dark ? ColourScheme::light : ColourScheme::dark;
      SCOPED_TRACE(std::string(c.name) + ", made " + nameOf(first) + " then " + nameOf(then));
      AppearanceHarness s(first);
      arrange(s);
      auto window = s.window();
      window->resize(760, 900);
      window->show();
      s.state.settingsTab.set(c.tab);
      s.settle();
      QWidget* page = window->splitView().page();
      ASSERT_NE(page, nullptr);
      const double made = c.contrast(page, window->palette().color(QPalette::Window));
      EXPECT_GE(made, 3.0) << "as made, " << nameOf(first);
      s.setScheme(then);
      // The page must be the same object as before. Had the scheme change replaced it with a new
      // one, the second measurement would test a freshly made page again and say nothing about
      // redrawing.
      ASSERT_EQ(window->splitView().page(), page);
      // The window colour is read again because the palette has changed; the value used for the
      // first measurement belongs to the old scheme.
      const double changed = c.contrast(page, window->palette().color(QPalette::Window));
      EXPECT_GE(changed, 3.0) << "after the change, " << nameOf(then);
    }
}

// The automations' drop-down list is a window of its own: it opens in the
// settings window's scheme, not the desktop's.
TEST(SettingsColours, TheAutomationsListOpensInTheWindowsScheme) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    SCOPED_TRACE(nameOf(scheme));
    AppearanceHarness s(scheme);
    arrange(s);
    s.state.availableAppleShortcuts.set({"backup", "tidy-downloads"});
    s.state.settingsTab.set(SettingsTab::shortcuts);
    auto window = s.window();
    window->resize(760, 900);
    window->show();
    s.settle();
    QComboBox* chooser = nullptr;
    for (ShortcutRow* row : shortcutsPage(window->splitView().page())->rows())
      if (row->automationPicker()) chooser = row->automationPicker()->chooser();
    ASSERT_NE(chooser, nullptr);
    // The list is grabbed only once it has been opened and events have settled, so the picture
    // holds the colours it really opens with.
    chooser->showPopup();
    s.settle();
    QWidget* list = chooser->view()->viewport();
    ASSERT_TRUE(list->isVisible());
    const QImage picture = list->grab().toImage();
    // Below the last name: the list's own background.
    const QColor background = picture.pixelColor(picture.width() - 3, picture.height() - 3);
    const QColor windowColour = window->palette().color(QPalette::Window);
    // Equal colours have a contrast of 1 and black on white has 21. A limit of 1.5 lets the list
    // stand a shade off the window, while a white list over a dark window would be far above it.
    EXPECT_LT(contrastRatio(test::rgbOf(background), test::rgbOf(windowColour)), 1.5)
        << background.name().toStdString() << " on a window of " << windowColour.name().toStdString();
    chooser->hidePopup();
  }
}

}  // namespace
}  // namespace wf
