/*
 * Runs the popup without showing it on screen: key events go straight to its widgets, its
 * callbacks note each outcome, and the notebook store is read back to see what was written.
 * CommentPopupHarness ties these together, and each table case builds a fresh one so that no entry
 * or recorded call carries over. The last test instead renders the popup inside a panel and
 * measures the contrast of its border pixels.
 */
#include "app/notebook/ui/comment_popup_window.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "app/caret/colour_contrast.h"
#include "app/core/ui/app_palette.h"
#include "app/notebook/notebook_test_support.h"
#include "app/picker/ui/floating_panel.h"
#include "tests/support/qt_warning_guard.h"

namespace wf {
namespace {

using test::NotebookHarness;

// Members are destroyed in reverse order, so the popup goes first, while the store it refers to
// and the records its callbacks write to are still alive. The callbacks capture `this`, so a
// harness has to stay where it was built.
struct CommentPopupHarness {
  test::QtWarningGuard warnings;
  NotebookHarness notebook;
  std::unique_ptr<NotebookStore> store = notebook.makeStore();
  // One element per onSave call, holding its `open` flag: {false} means exactly one plain save,
  // and an empty vector means that onSave was not called.
  std::vector<bool> saved;
  int cancelled = 0;
  std::vector<std::string> failures;
  std::unique_ptr<CommentPopupWindow> popup;

  // The default member initialisers have run before this body, so `*store` already exists when the
  // popup's options are filled in.
  explicit CommentPopupHarness(std::string captured = "The notebook keeps every saved selection with its source.") {
    popup = std::make_unique<CommentPopupWindow>(CommentPopup::Options{
        .capturedText = std::move(captured),
        .source = NoteSource{"Safari", "com.apple.Safari", "https://example.org/notes"},
        .notebookStore = *store,
        .onSave = [this](bool open) { saved.push_back(open); },
        .onSaveFailed = [this](const NotebookStore::SaveError& error) { failures.push_back(error.description()); },
        .onCancel = [this] { ++cancelled; },
    });
  }
  void type(const char* text) { QTest::keyClicks(&popup->commentField(), QString::fromUtf8(text)); }
  // The event is delivered to the field itself, so the popup needs neither to be visible nor to
  // hold the keyboard focus.
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&popup->commentField(), key, modifiers);
  }
  std::vector<NotebookEntry> stored() const { return store->todayEntries(); }
};

TEST(CommentPopupWindow, ShowsTitleExcerptFieldAndHints) {
  CommentPopupHarness h;
  EXPECT_EQ(h.popup->titleLabel().text(), QStringLiteral("Add a comment"));
  EXPECT_EQ(h.popup->excerptLabel().text(),
            QStringLiteral("The notebook keeps every saved selection with its source."));
  EXPECT_EQ(h.popup->commentField().placeholderText(), QStringLiteral("Why is this worth saving?"));
  EXPECT_EQ(h.popup->focusProxy(), &h.popup->commentField());
  const QString dot(QChar(0x00B7));
  EXPECT_EQ(h.popup->hintTexts(), (QStringList{"Return", "to save", dot, "Ctrl+Return", "save & open", dot, "Esc",
                                               "cancel"}));
}

TEST(CommentPopupWindow, TheExcerptIsCutToTwoLines) {
  const QFont font = QFont();
  struct Case {
    const char* name;
    QString text;
    int lines;
    bool ellipsis;
  };
  // The long text is 300 characters, more than two lines hold, so it must end in an ellipsis. The
  // text with a break already fills its two lines, but nothing follows them, so it must not.
  const Case cases[] = {
      {"short", "One line.", 1, false},
      {"long", QString("word ").repeated(60), 2, true},
      {"a break inside", "First line\nsecond line", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString shown = CommentPopupWindow::elidedToLines(c.text, font, CommentPopupWindow::excerptWidth, 2);
    // Lines are joined by line breaks with none after the last, so one break means two lines.
    EXPECT_EQ(shown.count(u'\n') + 1, c.lines);
    EXPECT_EQ(shown.endsWith(QStringLiteral("…")), c.ellipsis);
    for (const QString& line : shown.split(u'\n'))
      EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), CommentPopupWindow::excerptWidth);
  }
  // The popup shows eighty characters and "…" of a longer selection.
  CommentPopupHarness h(std::string(81, 'a'));
  // Where a run of one letter wraps depends on the font, so the breaks are taken out before
  // comparing. text() returns a copy, which leaves the label as it is.
  EXPECT_TRUE(h.popup->excerptLabel().text().remove(u'\n').startsWith(QString(40, u'a')));
}

TEST(CommentPopupWindow, KeysSaveSaveAndOpenOrCancel) {
  struct Case {
    const char* name;
    const char* typed;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<bool> saved;
    int cancelled;
    // An empty value stands for an entry stored without a comment. For Escape it is not compared,
    // as no entry exists.
    std::optional<std::string> comment;
  };
  const Case cases[] = {
      {"Return saves", "  worth a second read\t", Qt::Key_Return, Qt::NoModifier, {false}, 0, "worth a second read"},
      {"Return with spaces only saves no comment", "   ", Qt::Key_Return, Qt::NoModifier, {false}, 0, std::nullopt},
      {"Control-Return saves and opens", "why", Qt::Key_Return, Qt::ControlModifier, {true}, 0, "why"},
      {"Control-Shift-Return too", "why", Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, {true}, 0, "why"},
      {"Escape cancels", "why", Qt::Key_Escape, Qt::NoModifier, {}, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommentPopupHarness h;
    h.type(c.typed);
    h.key(c.key, c.modifiers);
    EXPECT_EQ(h.saved, c.saved);
    EXPECT_EQ(h.cancelled, c.cancelled);
    auto stored = h.stored();
    // A case that expects no save must leave the store empty, and has no stored[0] for the checks
    // below to read.
    if (c.saved.empty()) {
      EXPECT_TRUE(stored.empty());
      continue;
    }
    // An ASSERT ends the whole test, later cases included, but without it a missing entry would be
    // indexed below.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text, "The notebook keeps every saved selection with its source.");
    EXPECT_EQ(stored[0].userComment, c.comment);
    EXPECT_FALSE(stored[0].isHighlighted);
    EXPECT_EQ(stored[0].source, (NoteSource{"Safari", "com.apple.Safari", "https://example.org/notes"}));
  }
}

// A comment pasted into the field is saved whole, past the 32,767
// characters a line field keeps unless told otherwise.
TEST(CommentPopupWindow, ALongPastedCommentIsSavedWhole) {
  CommentPopupHarness h;
  std::string pasted;
  while (pasted.size() < 50'024) pasted += "worth a second read, and a third ";
  // The phrase has 33 characters, so the loop stops at 1,516 copies, 50,028 characters, and this
  // cuts off the last four.
  pasted.resize(50'024);
  // Saving trims white space from the ends, so a final full stop makes sure that the length
  // compared below does not depend on where the cut fell.
  pasted.back() = '.';
  h.popup->commentField().insert(QString::fromStdString(pasted));
  h.key(Qt::Key_Return);
  const auto stored = h.stored();
  ASSERT_EQ(stored.size(), 1u);
  ASSERT_TRUE(stored[0].userComment.has_value());
  EXPECT_EQ(stored[0].userComment->size(), 50'024u);
  // Compared whole without printing fifty thousand characters.
  EXPECT_TRUE(*stored[0].userComment == pasted) << "the saved comment differs from the pasted one";
}

TEST(CommentPopupWindow, ControlReturnAnywhereInThePopupSavesAndOpens) {
  CommentPopupHarness h;
  // The key goes to the popup and not to its field, unlike the harness's key(), so this covers the
  // case where the field is not what receives it.
  QTest::keyClick(h.popup.get(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(h.saved, std::vector<bool>{true});
}

TEST(CommentPopupWindow, AFailedWriteIsReportedAndNothingIsKept) {
  CommentPopupHarness h;
  // Set before Return is pressed, so that the save it starts is the one that meets the failure.
  h.notebook.ops.failCall(test::ScriptedFileOps::Call::renameat);
  h.type("why");
  h.key(Qt::Key_Return);
  // A failed save must reach onSaveFailed once and onSave not at all: a caller told of both would
  // take the comment as stored.
  EXPECT_TRUE(h.saved.empty());
  ASSERT_EQ(h.failures.size(), 1u);
  EXPECT_TRUE(h.stored().empty());
}

// Over a white window the popup keeps its outline in both schemes, as
// Caret's bubble does (a light popup is white itself): its one-pixel edge
// stands at 3:1 or more against white.
TEST(CommentPopupWindow, HasAnEdgeThatStandsOutFromAWhiteWindow) {
  const Theme iris{CaretColour(CaretColour::iris).tones()};
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    SCOPED_TRACE(scheme == ColourScheme::dark ? "dark" : "light");
    CommentPopupHarness h;
    const QSize size(int(CommentPopup::panelSize.width), int(CommentPopup::panelSize.height));
    FloatingPanel panel(size, true);
    panel.setColourScheme(scheme);
    panel.setPalette(makeAppPalette(iris, scheme));
    h.popup->setParent(panel.contentView());
    h.popup->setGeometry(panel.rect());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The ground stands for the white window: whatever is painted with transparency blends with
    // it, and whatever is left unpainted stays white and fails the contrast check.
    image.fill(Qt::white);
    {
      // The inner block ends the painter before the pixels are read.
      QPainter painter(&image);
      panel.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    const int w = image.width(), h2 = image.height();
    // The middle of each side is sampled, away from the corners. The last column and row are w - 1
    // and h2 - 1.
    for (QPoint edge : {QPoint(w / 2, 0), QPoint(w / 2, h2 - 1), QPoint(0, h2 / 2), QPoint(w - 1, h2 / 2)}) {
      SCOPED_TRACE(std::to_string(edge.x()) + "," + std::to_string(edge.y()));
      // pixel() returns alpha in its top byte; the mask keeps the 24 bits of colour, so 0xFF808080
      // becomes 0x808080.
      EXPECT_GE(contrastRatio(RgbColour(image.pixel(edge) & 0xFFFFFFu), 0xFFFFFF), 3.0);
    }
    // The panel is destroyed before the harness and deletes its child widgets. Without this the
    // popup would be deleted there and a second time by the harness's unique_ptr.
    h.popup->setParent(nullptr);
  }
}

}  // namespace
}  // namespace wf
