/*
 * Runs a ShortcutsTab against a test AppState and checks both ends of a change: the list in the
 * state and the widgets drawn from it. ShortcutsFixture puts a starting list into the state, shows
 * the tab and records the lists published afterwards. Tests act through buttons, fields or the
 * tab's own methods, then call settle before reading redrawn widgets, because the list changes at
 * once but the tab redraws on the next turn of the loop. List positions and drawn row indexes can
 * differ, as rows are grouped by category.
 */
#include "app/settings/ui/shortcuts_tab.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include "app/keys/automation_texts.h"
#include "app/settings/shortcuts_section.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

// The random id keeps rows distinct even when their key, label and action are equal.
Shortcut on(std::uint16_t keyCode, ShortcutAction action, std::string label = "row", bool enabled = true) {
  return Shortcut(Uuid::random(), keyCode, std::move(label), std::move(action), enabled);
}

// Member order matters: state is built from h, so h comes first. Destruction runs backwards,
// ending watch before saves, then the tab before the harness it uses.
struct ShortcutsFixture {
  test::AppStateHarness h;
  AppState& state = h.build();
  std::unique_ptr<ShortcutsTab> tab;
  // Every list the state published (each is one save).
  std::vector<std::vector<Shortcut>> saves;
  Subscription watch;

  void show(std::vector<Shortcut> shortcuts, ShortcutsTab::Services services) {
    // Set before the tab and the watch exist, so the starting list is not counted in saves.
    state.shortcuts.set(std::move(shortcuts));
    tab = std::make_unique<ShortcutsTab>(state, std::move(services));
    tab->resize(760, 520);
    tab->show();
    test::settle(h);
    bool first = true;
    // The first call hands over the current list, not a change. It is dropped, so one deletion
    // after show() gives saves.size() 1, not 2.
    watch = state.shortcuts.subscribe([this, first](const std::vector<Shortcut>& list) mutable {
      if (!std::exchange(first, false)) saves.push_back(list);
    });
  }
  void show(std::vector<Shortcut> shortcuts) { show(std::move(shortcuts), {.clock = h.scheduler}); }
  std::string stored() const {
    return h.defaults.data(AppState::shortcutsKey).value_or("");
  }
};

TEST(ShortcutsTab, AnEmptyListShowsOnlyTheAddButtonsAndTheBannerWhileNotTrusted) {
  ShortcutsFixture f;
  f.state.hasAccessibility.set(false);
  f.show({}, {.clock = f.h.scheduler, .makeAccessibilityBanner = [](QWidget* parent) {
                return new QLabel(QStringLiteral("banner"), parent);
              }});
  EXPECT_TRUE(f.tab->shownCategories().empty());
  EXPECT_TRUE(f.tab->rows().empty());
  EXPECT_TRUE(f.tab->addSnippetButton().isVisible());
  ASSERT_NE(f.tab->accessibilityBanner(), nullptr);
  // The permission arrives while the tab is open, so the banner must go on a redraw that no list
  // change asked for.
  f.state.hasAccessibility.set(true);
  test::settle(f.h);
  EXPECT_EQ(f.tab->accessibilityBanner(), nullptr);
}

TEST(ShortcutsTab, GroupsFollowCategoryOrderAndLeaveDictationOut) {
  ShortcutsFixture f;
  // The list holds notebook, date, dictation and snippet at positions 0 to 3. They are drawn as
  // date, notebook, snippet, so rows() stands for positions 1, 0 and 3.
  f.show({on(0, ShortcutAction::saveToNotebook()), on(1, ShortcutAction::insertDate("yyyy-MM-dd"), "Date"),
          on(2, ShortcutAction::dictate()), on(3, ShortcutAction::insertCustomText("x"))});
  EXPECT_EQ(f.tab->shownCategories(),
            (std::vector<ShortcutCategory>{ShortcutCategory::dateTime, ShortcutCategory::notebook,
                                           ShortcutCategory::personalSnippets}));
  ASSERT_EQ(f.tab->rows().size(), 3u);
  // The date row shows its label and today's date in its pattern.
  ShortcutRow& date = *f.tab->rows()[0];
  EXPECT_EQ(date.labelText()->text(), QStringLiteral("Date"));
  EXPECT_EQ(date.example()->text(), QStringLiteral("2025-06-10"));
  EXPECT_EQ(f.tab->rows()[1]->example()->text(), QStringLiteral("—"));
  // deleteButton takes a list position, not a drawn index: 3 is the snippet, although it is
  // rows()[2].
  EXPECT_EQ(f.tab->deleteButton(0), nullptr);
  EXPECT_EQ(f.tab->deleteButton(1), nullptr);
  EXPECT_NE(f.tab->deleteButton(3), nullptr);
}

TEST(ShortcutsTab, AddingTakesTheLowestFreeKeyAndStopsWhenNoneIsLeft) {
  ShortcutsFixture f;
  // Key 0 is taken and noKey occupies nothing, so the two adds get keys 1 and 2.
  f.show({on(0, ShortcutAction::dictate()), on(Shortcut::noKey, ShortcutAction::openNotebook())});
  f.tab->addSnippetButton().click();
  test::settle(f.h);
  f.tab->addKeyComboButton().click();
  test::settle(f.h);
  const auto& list = *f.state.shortcuts;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2].label, "Snippet");
  EXPECT_EQ(list[2].keyCode, 1);  // S: A belongs to dictation
  EXPECT_EQ(list[3].label, "Key Combo");
  EXPECT_EQ(list[3].keyCode, 2);
  EXPECT_NE(f.stored().find("Key Combo"), std::string::npos);

  // Fill every key, then the buttons change nothing.
  std::vector<Shortcut> full;
  // These rows are switched off, yet a disabled shortcut still holds its key, so none is free.
  for (std::uint16_t code : Shortcut::assignableKeyCodes())
    full.push_back(on(code, ShortcutAction::insertCustomText(""), "x", false));
  f.state.shortcuts.set(full);
  test::settle(f.h);
  f.tab->addSnippetButton().click();
  f.tab->addKeyComboButton().click();
  f.tab->addAppleShortcutButton().click();
  test::settle(f.h);
  EXPECT_EQ(f.state.shortcuts->size(), full.size());
  // Deleting one frees its key for the next add.
  f.tab->deleteRow(5);
  test::settle(f.h);
  f.tab->addSnippetButton().click();
  // full[5] held the only key now free, and an add appends, so back() is the new snippet. The list
  // changes within the click, so this check needs no settle.
  EXPECT_EQ(f.state.shortcuts->back().keyCode, full[5].keyCode);
}

TEST(ShortcutsTab, AddingAnAutomationListsTheAutomationsFolder) {
  ShortcutsFixture f;
  f.show({});
  f.tab->addAppleShortcutButton().click();
  test::settle(f.h);
  ASSERT_EQ(f.state.shortcuts->size(), 1u);
  EXPECT_EQ(f.state.shortcuts->front().label, AutomationTexts::newShortcutLabel);
  ASSERT_EQ(f.tab->rows().size(), 1u);
  // The folder does not exist: no automations, so the name field shows.
  AppleShortcutPicker* picker = f.tab->rows()[0]->automationPicker();
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(picker->nameField(), nullptr);
  EXPECT_EQ(picker->nameField()->placeholderText().toStdString(), AutomationTexts::namePlaceholder);
}

// The automations' line names their folder where XDG_CONFIG_HOME puts it,
// and the button that really adds one.
TEST(ShortcutsTab, TheAutomationsLineNamesTheirFolderAndARealButton) {
  test::AppStateHarness h;
  // The paths must be replaced before build(), which ShortcutsFixture would already have called in
  // its member initializer, so this test uses the harness directly.
  h.paths = Paths::fromEnvironment([&h](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return h.home.path();
    // The settings folder lies inside HOME, so the tab can shorten it: home plus /settings is
    // shown as ~/settings.
    if (name == "XDG_CONFIG_HOME") return h.home.path() + "/settings";
    return std::nullopt;
  });
  AppState& state = h.build();
  state.shortcuts.set({on(0, ShortcutAction::runAppleShortcut("", false), "Automation")});
  ShortcutsTab tab(state, {.clock = h.scheduler});
  tab.resize(760, 520);
  tab.show();
  test::settle(h);
  QString line;
  for (QLabel* label : tab.findChildren<QLabel*>())
    if (label->text().startsWith(QStringLiteral("Run your own automations"))) line = label->text();
  EXPECT_EQ(line.toStdString(),
            "Run your own automations from ~/settings/wrenfold/automations. Click \"Add Automation\" to import.");
  EXPECT_EQ(tab.addAppleShortcutButton().text(), QStringLiteral("Add Automation"));
  EXPECT_EQ(tab.rows()[0]->automationPicker()->refreshButton().toolTip().toStdString(),
            "Load automations from ~/settings/wrenfold/automations");
}

// A row added at the foot of a long list is shown, not the list's top.
TEST(ShortcutsTab, AddingARowScrollsToIt) {
  ShortcutsFixture f;
  test::AppStateHarness& h = f.h;
  // Uses the list the state starts with. It must be taller than the view for scrolling to mean
  // anything, which the later check that place is above 0 confirms.
  f.show(*f.state.shortcuts);
  QScrollArea& scroll = f.tab->scrollArea();
  scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
  // The list, its buttons included, is made again after each add.
  using AddButton = QPushButton& (ShortcutsTab::*)() const;
  for (AddButton add : {&ShortcutsTab::addSnippetButton, &ShortcutsTab::addKeyComboButton}) {
    // Fetched on each pass, since a reference from the pass before would point to a replaced
    // button.
    QPushButton& button = (*f.tab.*add)();
    SCOPED_TRACE(button.text().toStdString());
    button.click();
    test::settle(h);
    ShortcutRow* added = nullptr;
    // Grouping means the new row need not be drawn last. Adds append to the list, so it is found
    // by the position size() - 1.
    for (ShortcutRow* row : f.tab->rows())
      if (row->position() == f.state.shortcuts->size() - 1) added = row;
    ASSERT_NE(added, nullptr);
    // The row's rectangle in viewport coordinates. contains() wants the whole row in view, so one
    // cut off at the bottom edge fails.
    const QRect inView(added->mapTo(scroll.viewport(), QPoint(0, 0)), added->size());
    EXPECT_TRUE(scroll.viewport()->rect().contains(inView))
        << "row at " << inView.y() << ", view " << scroll.viewport()->height();
  }
  // Any other change keeps the place the list was scrolled to.
  const int place = scroll.verticalScrollBar()->value();
  ASSERT_GT(place, 0);
  f.tab->deleteRow(0);
  test::settle(h);
  EXPECT_EQ(scroll.verticalScrollBar()->value(), place);
}

TEST(ShortcutsTab, DeletingTheLastRowOfAGroupRemovesTheGroup) {
  ShortcutsFixture f;
  f.show({on(0, ShortcutAction::insertCustomText("a")), on(1, ShortcutAction::pastePlainText())});
  f.tab->deleteButton(0)->click();
  test::settle(f.h);
  EXPECT_EQ(f.tab->shownCategories(), (std::vector<ShortcutCategory>{ShortcutCategory::clipboard}));
  EXPECT_EQ(f.saves.size(), 1u);
}

TEST(ShortcutsTab, DeletingTwoRowsOfAGroupSavesAfterEachFromTheHigherDown) {
  ShortcutsFixture f;
  // The snippets sit at list positions 0, 2 and 3, so offsets 0 and 1 mean positions 0 and 2.
  // Removing 2 first leaves a, p, c, and removing 0 then leaves p, c. In the opposite order b
  // would slide to 1 and position 2 would be c, the wrong row.
  f.show({on(0, ShortcutAction::insertCustomText("a"), "a"), on(1, ShortcutAction::pastePlainText(), "p"),
          on(2, ShortcutAction::insertCustomText("b"), "b"), on(3, ShortcutAction::insertCustomText("c"), "c")});
  f.tab->deleteShortcuts(ShortcutCategory::personalSnippets, {0, 1});
  ASSERT_EQ(f.saves.size(), 2u);
  EXPECT_EQ(f.saves[0].size(), 3u);
  EXPECT_EQ(f.saves[0][2].label, "c");  // b (list position 2) went first
  ASSERT_EQ(f.saves[1].size(), 2u);
  EXPECT_EQ(f.saves[1][0].label, "p");
  EXPECT_EQ(f.saves[1][1].label, "c");
  // Delete on a row of a group without minus buttons works too.
  test::settle(f.h);
  // Offsets refer to the rows drawn last, so the settle above is needed: p has moved from position
  // 1 to 0. The group has one row, so offset 7 matches nothing and only c remains.
  f.tab->deleteShortcuts(ShortcutCategory::clipboard, {0, 7});
  EXPECT_EQ(f.state.shortcuts->size(), 1u);
}

TEST(ShortcutRow, TypingSavesEveryKeystrokeAndKeepsTheField) {
  ShortcutsFixture f;
  f.show({on(0, ShortcutAction::insertCustomText("hi"), "Greeting")});
  ShortcutRow* row = f.tab->rows()[0];
  EXPECT_EQ(row->labelField()->text(), QStringLiteral("Greeting"));
  EXPECT_EQ(row->snippetField()->text(), QStringLiteral("hi"));
  row->snippetField()->setFocus();
  // Puts the cursor at the end without selecting, so the keys append to "hi" instead of replacing
  // it.
  row->snippetField()->end(false);
  QTest::keyClicks(row->snippetField(), "!?");
  test::settle(f.h);
  EXPECT_EQ(f.saves.size(), 2u);
  EXPECT_EQ((*f.state.shortcuts)[0].action, ShortcutAction::insertCustomText("hi!?"));
  // The same row and field, still being typed in.
  EXPECT_EQ(f.tab->rows()[0], row);
  EXPECT_EQ(row->snippetField()->cursorPosition(), 4);
  row->snippetField()->clear();
  // clear() changes the text without emitting textEdited, which Qt keeps for user edits, so the
  // test emits it to reach the row's save.
  Q_EMIT row->snippetField()->textEdited(QString());
  EXPECT_EQ((*f.state.shortcuts)[0].action, ShortcutAction::insertCustomText(""));
  QTest::keyClicks(row->labelField(), "s");
  EXPECT_EQ((*f.state.shortcuts)[0].label, "Greetings");
}

// A one-line field holds 32,767 characters unless told otherwise; a
// snippet from a stored list or an import may be longer, and the first
// keystroke would save what the field kept.
TEST(ShortcutRow, ASnippetLongerThanAFieldsDefaultLengthIsKeptWholeThroughAnEdit) {
  ShortcutsFixture f;
  std::string snippet;
  while (snippet.size() < 50'024) snippet += "line " + std::to_string(snippet.size()) + "\n";
  // The loop may overshoot, so the text is cut to exactly 50,024 ASCII characters. It contains
  // line breaks, which the one-line field must also give back unchanged.
  snippet.resize(50'024);
  f.show({on(0, ShortcutAction::insertCustomText(snippet), "Long")});
  QLineEdit& field = *f.tab->rows()[0]->snippetField();
  field.setFocus();
  field.end(false);
  QTest::keyClick(&field, Qt::Key_Backspace);
  test::settle(f.h);
  ASSERT_EQ(f.saves.size(), 1u);
  const auto* saved = (*f.state.shortcuts)[0].action.as<ShortcutAction::InsertCustomText>();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->text.size(), 50'023u);
  // Compared whole without printing fifty thousand characters.
  EXPECT_TRUE(saved->text == snippet.substr(0, 50'023)) << "the text before the deleted character changed";
}

TEST(ShortcutRow, SwitchingOnSwitchesOffTheOtherShortcutOnItsKey) {
  ShortcutsFixture f;
  // Both shortcuts share key 4 and only the first is on, so switching on the second has to change
  // two entries of the list.
  f.show({on(4, ShortcutAction::insertCustomText("a")), on(4, ShortcutAction::insertCustomText("b"), "b", false)});
  f.tab->rows()[1]->enableSwitch().click();
  test::settle(f.h);
  EXPECT_FALSE((*f.state.shortcuts)[0].isEnabled);
  EXPECT_TRUE((*f.state.shortcuts)[1].isEnabled);
  EXPECT_FALSE(f.tab->rows()[0]->enableSwitch().isChecked());
  EXPECT_TRUE(f.tab->rows()[1]->enableSwitch().isChecked());
}

TEST(AppleShortcutPicker, NameFieldUntilListedThenAChooserThatKeepsTheTick) {
  ShortcutsFixture f;
  f.show({on(0, ShortcutAction::runAppleShortcut("", false), "Automation")});
  AppleShortcutPicker* picker = f.tab->rows()[0]->automationPicker();
  ASSERT_NE(picker->nameField(), nullptr);
  QTest::keyClicks(picker->nameField(), "tidy");
  EXPECT_EQ((*f.state.shortcuts)[0].action, ShortcutAction::runAppleShortcut("tidy", false));

  f.state.availableAppleShortcuts.set({"backup", "tidy"});
  test::settle(f.h);
  // Fetched again because the redraw may have replaced the picker.
  picker = f.tab->rows()[0]->automationPicker();
  ASSERT_NE(picker->chooser(), nullptr);
  EXPECT_EQ(picker->nameField(), nullptr);
  EXPECT_EQ(picker->chooser()->itemText(0).toStdString(), AutomationTexts::noChoice);
  EXPECT_EQ(picker->chooser()->currentText(), QStringLiteral("tidy"));
  // The tick is saved with the name already chosen, and the choices below must carry the tick
  // along.
  picker->captureBox().click();
  EXPECT_EQ((*f.state.shortcuts)[0].action, ShortcutAction::runAppleShortcut("tidy", true));
  // Index 0 is the entry for no choice, so 1 is backup and 2 is tidy. The signal is emitted by
  // hand because setting the index from code does not emit activated.
  picker->chooser()->activated(1);
  EXPECT_EQ((*f.state.shortcuts)[0].action, ShortcutAction::runAppleShortcut("backup", true));
  // No choice saves an empty name but leaves the tick and the label alone.
  picker->chooser()->activated(0);
  EXPECT_EQ((*f.state.shortcuts)[0].action, ShortcutAction::runAppleShortcut("", true));
  EXPECT_EQ((*f.state.shortcuts)[0].label, "Automation");
}

}  // namespace
}  // namespace wf
