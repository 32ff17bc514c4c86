/*
 * Checks the Menu tab from both ends: what its rows show and what the layout store holds and
 * saves. The tests act through the tab's switches, moveRows and the restore button, or change the
 * store directly. They settle before reading rows, because these are made again on a later turn.
 * Saved data is decoded from the defaults, so a change kept only in memory would fail.
 */
#include "app/settings/ui/menu_tab.h"

#include <gtest/gtest.h>

#include <QStyleOptionButton>

#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

// Opens the settings at the Menu section through its base, which has to exist before `store` can
// refer to the state inside it.
struct MenuPage : test::OpenSection<MenuTab> {
  MenuSectionStore& store = s.state.menuSectionStore();
  MenuPage() : OpenSection(SettingsTab::menu) {}
  std::vector<std::string> ids() const {
    std::vector<std::string> result;
    for (const MenuSection& section : store.sections()) result.push_back(section.id);
    return result;
  }
  // Reads the layout back from its saved bytes. Nothing saved and bytes that do not decode both
  // give nullopt, so tests assert a value before using it.
  std::optional<std::vector<MenuSection>> stored() const {
    auto bytes = s.h.defaults.data(MenuSectionStore::sectionsKey);
    if (!bytes) return std::nullopt;
    auto decoded = decodeMenuSections(*bytes);
    if (!decoded) return std::nullopt;
    return *decoded;
  }
};

// The title as the switch shows it ("&&" draws one ampersand).
std::string shownTitle(const QCheckBox& box) { return box.text().replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString(); }

TEST(MenuTab, EveryStoredSectionIsListedInStoredOrderHiddenOnesToo) {
  MenuPage page;
  std::vector<MenuSection> sections = page.store.sections();
  // Hides the last section in a copy and hands it over whole; the row must stay in the list with
  // its switch off.
  sections.back().isVisible = false;
  page.store.setSections(sections);
  page.s.settle();
  ASSERT_EQ(page.tab->list().count(), int(sections.size()));
  for (std::size_t row = 0; row < sections.size(); ++row) {
    SCOPED_TRACE(sections[row].id);
    EXPECT_EQ(shownTitle(page.tab->visibleSwitch(int(row))), sections[row].title);
    EXPECT_EQ(page.tab->visibleSwitch(int(row)).isChecked(), sections[row].isVisible);
    EXPECT_EQ(page.tab->collapsedSwitch(int(row)).isChecked(), sections[row].isCollapsed);
  }
}

// The switch's title is a hint beside the section's own switch, drawn in
// the secondary colour of either scheme.
TEST(MenuTab, CollapsedByDefaultIsSecondaryText) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    SCOPED_TRACE(scheme == ColourScheme::dark ? "dark" : "light");
    test::AppearanceHarness s(scheme);
    // Chosen before the window is made, so it opens on the Menu page and the cast below to MenuTab
    // holds.
    s.state.settingsTab.set(SettingsTab::menu);
    auto window = s.window();
    window->show();
    s.settle();
    QCheckBox& box = static_cast<MenuTab*>(window->splitView().page())->collapsedSwitch(0);
    EXPECT_EQ(box.text(), QStringLiteral("Collapsed by default"));
    QStyleOptionButton option;
    option.initFrom(&box);
    // initFrom copies state, size and palette from the widget but not its text, so that is set by
    // hand.
    option.text = box.text();
    // Only the title's area is examined; the indicator's own colours would otherwise count as ink.
    const QRect title = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
    const QColor background = box.palette().color(QPalette::Window);
    const QColor ink = test::strongestInk(box.grab().toImage().copy(title), background);
    const QColor secondary = box.palette().color(QPalette::PlaceholderText);
    // A ratio of 1 means equal luminance. The room up to 1.2 allows for smoothed glyph edges that
    // never quite reach the full colour.
    EXPECT_LT(contrastRatio(test::rgbOf(ink), test::rgbOf(secondary)), 1.2)
        << ink.name().toStdString() << " for " << secondary.name().toStdString();
  }
}

TEST(MenuTab, HidingASectionKeepsItsRowOrderAndCollapseAndSavesAtOnce) {
  MenuPage page;
  const std::vector<MenuSection> before = page.store.sections();
  page.tab->visibleSwitch(1).click();
  page.s.settle();
  EXPECT_FALSE(page.store.sections()[1].isVisible);
  EXPECT_EQ(page.store.sections()[1].isCollapsed, before[1].isCollapsed);
  EXPECT_EQ(page.ids().size(), before.size());
  ASSERT_TRUE(page.stored());
  EXPECT_FALSE((*page.stored())[1].isVisible);
  EXPECT_EQ(page.tab->list().count(), int(before.size()));

  // Still editable while hidden.
  page.tab->collapsedSwitch(1).click();
  page.s.settle();
  EXPECT_EQ(page.store.sections()[1].isCollapsed, !before[1].isCollapsed);
  EXPECT_EQ((*page.stored())[1].isCollapsed, !before[1].isCollapsed);
}

TEST(MenuTab, DraggingARowSavesTheNewOrderAtOnce) {
  MenuPage page;
  std::vector<std::string> expected = page.ids();
  // Builds the expected order by hand: of a, b, c, d the first three rotate to c, a, b, and d
  // stays. That is what moving row 2 before row 0 should give.
  std::rotate(expected.begin(), expected.begin() + 2, expected.begin() + 3);
  page.tab->moveRows({2}, 0);
  page.s.settle();
  EXPECT_EQ(page.ids(), expected);
  // Each section's own order number must match its new position, not just its place in the vector.
  for (std::size_t i = 0; i < page.store.sections().size(); ++i) EXPECT_EQ(page.store.sections()[i].order, int(i));
  ASSERT_TRUE(page.stored());
  EXPECT_EQ((*page.stored())[0].id, expected[0]);
  EXPECT_EQ(shownTitle(page.tab->visibleSwitch(0)), page.store.sections()[0].title);
}

TEST(MenuTab, RestoreAsksThenBringsBackTheDefaultsAndKeepsTheMeetingsOption) {
  struct Case {
    const char* button;
    bool restored;
  };
  for (const Case& c : {Case{"Restore", true}, Case{"Cancel", false}}) {
    SCOPED_TRACE(c.button);
    MenuPage page;
    // The option starts on, so one click turns it off. It is changed here to show at the end that
    // restoring the layout leaves it alone.
    page.tab->meetingsFirstSwitch().click();
    EXPECT_FALSE(page.store.movesMeetingsFirst());
    EXPECT_EQ(page.s.h.defaults.boolean(MenuSectionStore::movesMeetingsFirstKey), false);
    page.tab->moveRows({0}, 3);
    // There is no settling after the move, so the rows still stand in the old order. Switch 0
    // therefore belongs to the section just moved to index 2, and the edit reaches it by id.
    page.tab->visibleSwitch(0).click();
    page.s.settle();
    const std::vector<MenuSection> edited = page.store.sections();

    page.tab->restoreButton().click();
    QMessageBox* confirmation = page.tab->restoreConfirmation();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->text(), QStringLiteral("Restore the default menu layout?"));
    // Opening the confirmation must not change anything yet.
    EXPECT_EQ(page.store.sections(), edited);
    for (QAbstractButton* button : confirmation->buttons())
      if (button->text() == QString::fromUtf8(c.button)) button->click();
    page.s.settle();
    // The box deletes itself on closing, whichever button was pressed, and the tab's pointer to it
    // goes null.
    EXPECT_EQ(page.tab->restoreConfirmation(), nullptr);
    EXPECT_EQ(page.store.sections(), c.restored ? MenuSectionStore::defaultSections() : edited);
    EXPECT_EQ(*page.stored(), page.store.sections());
    EXPECT_FALSE(page.store.movesMeetingsFirst());
  }
}

}  // namespace
}  // namespace wf
