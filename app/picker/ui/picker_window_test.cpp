/*
 * Drives a picker through its search field and its list, and checks the listed rows, the
 * selection, the preview and the callbacks. Harness owns the picker and records what the callbacks
 * report: the labels of chosen rows and a count of cancellations. Tests with a table of cases
 * build a new Harness for each case, so no typed text or selection carries over. Keys work on a
 * picker that was never shown; the click and drawing tests size and show it first, because they
 * need the rows' rectangles.
 */
#include "app/picker/ui/picker_window.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "app/picker/ui/qt_text.h"
#include "platform/base/text.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/qt_warning_guard.h"

namespace wf {
namespace {

// The default action suits tests that look only at the list; the preview and drawing tests pass
// their own.
PickerItem row(std::string label, std::optional<std::string> subtitle = std::nullopt,
               PickerAction action = PickerAction::insertText("text")) {
  return {Uuid::random(), std::move(label), std::move(subtitle), std::move(action), std::nullopt};
}

std::vector<PickerItem> snippets() {
  // From first to last the rows get the stored numbers 9, 8, 7, 6 and 5. A picker that went by
  // them instead of the position would find no row for Control-2.
  std::vector<PickerItem> items = {
      row("Sign-off", "Best regards, Ana"), row("Address", "Hauptstraße 5, Berlin"), row("Phone", "+49 30 1234567"),
      row("Meeting link", "https://meet.example.org/ana"), row("Thanks", "Thank you for your help!")};
  // Stored quick-select numbers that differ from the listed positions.
  for (std::size_t i = 0; i < items.size(); ++i) items[i].quickSelectIndex = static_cast<std::int64_t>(9 - i);
  return items;
}

// The callbacks capture this, so a Harness must stay where it was built. The picker is declared
// last and so destroyed first, while the records its callbacks write to and the warning guard
// still exist.
struct Harness {
  test::QtWarningGuard warnings;
  std::vector<std::string> chosen;
  int cancelled = 0;
  std::unique_ptr<PickerWindow> picker;

  explicit Harness(std::vector<PickerItem> items, bool preview = false) {
    picker = std::make_unique<PickerWindow>(PickerView::Options{
        .items = std::move(items),
        .showsPreview = preview,
        .onSelect = [this](const PickerItem& item) { chosen.push_back(item.label); },
        .onCancel = [this] { ++cancelled; },
    });
  }
  QLineEdit& field() { return picker->searchField(); }
  // Sends one click per character, so the field passes through each intermediate text and not just
  // the final one.
  void type(const char* text) { QTest::keyClicks(&field(), QString::fromUtf8(text)); }
  // Goes to the field rather than the picker, since the keyboard stays there: arrows, Return and
  // Control with a digit have to work from it.
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&field(), key, modifiers);
  }
  // Copies the labels, so a result stays valid after further typing changes the list.
  std::vector<std::string> listed() const {
    std::vector<std::string> labels;
    for (const auto& item : picker->filteredItems()) labels.push_back(item.label);
    return labels;
  }
};

TEST(PickerWindow, StartsWithEveryRowAndTheFirstSelected) {
  Harness h(snippets());
  EXPECT_EQ(h.listed().size(), 5u);
  EXPECT_EQ(h.picker->selectedRow(), 0u);
  EXPECT_EQ(h.field().placeholderText(), QStringLiteral("Search…"));
  // QtFloatingPanelController focuses the content's focus proxy when it shows a panel; without one
  // the keyboard would go to the picker itself.
  EXPECT_EQ(h.picker->focusProxy(), &h.field());
  EXPECT_EQ(h.picker->table().focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(h.picker->preview(), nullptr);
}

TEST(PickerWindow, TypingFiltersAndSelectsTheFirstRowAgain) {
  Harness h(snippets());
  // Three Downs move the selection from 0 to 3, so the 0 expected after typing proves a reset and
  // not just the starting state.
  h.key(Qt::Key_Down);
  h.key(Qt::Key_Down);
  h.key(Qt::Key_Down);
  EXPECT_EQ(h.picker->selectedRow(), 3u);
  // "a" is in four labels or subtitles; the selection goes back to the top.
  h.type("BERLIN");
  // The capitals find Address through its subtitle, which holds "Berlin": the filter ignores case
  // and searches subtitles too.
  EXPECT_EQ(h.listed(), std::vector<std::string>{"Address"});
  EXPECT_EQ(h.picker->selectedRow(), 0u);
  // The text is now "BERLINx", which no row contains. With nothing listed the selection is empty,
  // not 0.
  h.type("x");
  EXPECT_TRUE(h.listed().empty());
  EXPECT_EQ(h.picker->selectedRow(), std::nullopt);
}

TEST(PickerWindow, ArrowsMoveWithoutWrapping) {
  struct Case {
    const char* name;
    std::vector<Qt::Key> keys;
    std::optional<std::size_t> selected;
  };
  // Five rows end at row 4, so six Downs from row 0 give 1, 2, 3, 4, 4, 4, and Up on row 0 stays
  // there.
  const Case cases[] = {
      {"down twice", {Qt::Key_Down, Qt::Key_Down}, 2},
      {"up on the first row", {Qt::Key_Up}, 0},
      {"down past the last row", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
       4},
      {"down then up", {Qt::Key_Down, Qt::Key_Up}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(snippets());
    for (Qt::Key key : c.keys) h.key(key);
    EXPECT_EQ(h.picker->selectedRow(), c.selected);
    EXPECT_EQ(QApplication::focusWidget() == &h.picker->table(), false);
  }
}

TEST(PickerWindow, ChoosingAndCancellingCallTheCallbacksOnly) {
  struct Case {
    const char* name;
    std::function<void(Harness&)> act;
    std::vector<std::string> chosen;
    int cancelled;
  };
  const Case cases[] = {
      {"Return chooses the selected row", [](Harness& h) { h.key(Qt::Key_Down);
         h.key(Qt::Key_Return); },
       {"Address"}, 0},
      {"Enter too", [](Harness& h) { h.key(Qt::Key_Enter); }, {"Sign-off"}, 0},
      {"Return with nothing listed", [](Harness& h) { h.type("zzz");
         h.key(Qt::Key_Return); }, {}, 0},
      {"Escape cancels and keeps the text", [](Harness& h) { h.type("ph");
         h.key(Qt::Key_Escape); }, {}, 1},
      {"Control-2 chooses the second listed row", [](Harness& h) { h.key(Qt::Key_2, Qt::ControlModifier); },
       {"Address"}, 0},
      {"Control-1 after filtering", [](Harness& h) { h.type("th");
         h.key(Qt::Key_1, Qt::ControlModifier); },
       {"Thanks"}, 0},
      {"Control-5 with three rows listed", [](Harness& h) { h.type("an");
         // Sign-off, Meeting link and Thanks contain "an". Thanks carries the stored number 5, yet
         // Control-5 must choose nothing, since only three rows are listed. A failed ASSERT leaves
         // just this lambda; the checks after act still run.
         ASSERT_EQ(h.listed().size(), 3u);
         h.key(Qt::Key_5, Qt::ControlModifier); },
       {}, 0},
      {"Shift-Control-1 is no digit choice", [](Harness& h) { h.key(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier); },
       {}, 0},
      {"Alt-Control-1 is no digit choice", [](Harness& h) { h.key(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier); },
       {}, 0},
      {"the keypad's 1 is no digit choice", [](Harness& h) { h.key(Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier); },
       {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(snippets());
    c.act(h);
    EXPECT_EQ(h.chosen, c.chosen);
    EXPECT_EQ(h.cancelled, c.cancelled);
    // The expected text belongs to the one case that cancels. Another cancelling case with
    // different text would need its own expectation in Case.
    if (c.cancelled) {
      EXPECT_EQ(h.field().text(), QStringLiteral("ph"));
    }
  }
}

TEST(PickerWindow, ControlDigitIsSwallowedWithoutRows) {
  Harness h({});
  EXPECT_TRUE(h.listed().empty());
  EXPECT_EQ(h.picker->selectedRow(), std::nullopt);
  // There is nothing to choose, but the digit must still not end up in the field as typed text.
  // Return does nothing either, while Escape cancels as usual.
  h.key(Qt::Key_1, Qt::ControlModifier);
  h.key(Qt::Key_Return);
  EXPECT_TRUE(h.chosen.empty());
  EXPECT_EQ(h.field().text(), QString());
  h.key(Qt::Key_Escape);
  EXPECT_EQ(h.cancelled, 1);
}

TEST(PickerWindow, AClickChoosesTheRow) {
  Harness h(snippets());
  h.picker->resize(360, 5 * 36 + 50);
  h.picker->show();
  QListView& table = h.picker->table();
  const QRect third = table.visualRect(table.model()->index(2, 0));
  // visualRect answers in the viewport's coordinates, so the click goes to the viewport and not to
  // the list itself.
  QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
  EXPECT_EQ(h.chosen, std::vector<std::string>{"Phone"});
}

// A prompt whose front matter gives a description of 256 KB: its row draws
// what eliding the whole description draws, from a line's worth of it.
TEST(PickerWindow, ARowWithALongDescriptionDrawsWhatTheWholeTextShows) {
  std::string description;
  while (description.size() < 256 * 1024) description += "Reviews a change for naming, tests and error paths. ";
  Harness h({row("Review", description, PickerAction::insertPrompt("Review:\n{{selection}}")),
             row("Sign-off", "Best regards, Ana")});
  const PanelSize size = PickerView::promptPickerSize(2);
  h.picker->resize(int(size.width), int(size.height));
  h.picker->show();
  QListView& table = h.picker->table();
  const QModelIndex index = table.model()->index(0, 0);
  // Without this bound the drawing check below would also pass for a row that measured and elided
  // the entire description.
  EXPECT_LE(index.data(PickerItemModel::subtitleRole).toString().size(), qsizetype(linePrefixCharacters + 1));

  QStyleOptionViewItem option;
  option.rect = table.visualRect(index);
  option.font = table.font();
  option.widget = &table;
  option.state = QStyle::State_Enabled;
  test::DrawnTexts device(table.viewport()->size());
  {
    // The inner block ends the painter before the recorded texts are read.
    QPainter painter(&device);
    table.itemDelegate()->paint(&painter, option, index);
  }
  // The row's texts sit 12 in from either side; the description is 11
  // pixels high.
  const QString whole = QFontMetrics(pixelFont(table.font(), 11))
                            .elidedText(QString::fromStdString(description), Qt::ElideRight, option.rect.width() - 24);
  // If the description fitted the row, nothing would be elided and the comparison would say
  // nothing about where the text is cut.
  ASSERT_TRUE(whole.endsWith(QStringLiteral("…")));
  std::vector<QString> drawn;
  for (const test::DrawnText& run : device.texts()) drawn.push_back(run.text);
  EXPECT_EQ(drawn, (std::vector<QString>{QStringLiteral("Review"), whole}));
}

// The link row sits between two prompts, so a body left over from the row before it would be
// noticed. The preview must also empty when the filter leaves no row selected.
TEST(PickerWindow, PreviewShowsThePromptBodyOfTheSelectedRow) {
  std::string longBody = "Summarise the text below in three bullet points.\n";
  for (int i = 0; i < 40; ++i) longBody += "Line " + std::to_string(i) + "\n";
  Harness h({row("Summarise", "Three bullets", PickerAction::insertPrompt(longBody)),
             row("Link", std::nullopt, PickerAction::openURL("https://example.org")),
             row("Translate", "To German", PickerAction::insertPrompt("Translate into German:\n\n{{selection}}"))},
            true);
  QTextEdit* preview = h.picker->preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isReadOnly());
  EXPECT_EQ(preview->textInteractionFlags(), Qt::NoTextInteraction);
  EXPECT_EQ(preview->toPlainText().toStdString(), longBody);
  h.key(Qt::Key_Down);
  EXPECT_EQ(preview->toPlainText(), QString());
  h.key(Qt::Key_Down);
  EXPECT_EQ(preview->toPlainText(), QStringLiteral("Translate into German:\n\n{{selection}}"));
  h.type("zzz");
  EXPECT_EQ(preview->toPlainText(), QString());
}

}  // namespace
}  // namespace wf
