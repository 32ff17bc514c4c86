/*
 * Exercises QtPasteboard against the application's real QClipboard rather than a fake. The tests
 * write through one side and read through the other: what the pasteboard stores is checked in Qt's
 * own mime data, and what is put straight on the clipboard, as another program would, is read back
 * through the pasteboard. Snapshots are taken as item lists and handed to writeItems after a
 * clear, the order a save and restore uses. The clipboard is shared by the whole process, so its
 * contents would otherwise leak from one test into the next.
 */
#include "platform/linux/qt_pasteboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace wf {
namespace {

// Reads as one action makes them.
std::optional<std::string> pasteboardText(const Pasteboard& pasteboard) { return pasteboard.string(PasteboardReads()); }
std::optional<std::string> pasteboardBytes(const Pasteboard& pasteboard, std::string_view type) {
  return pasteboard.data(type, PasteboardReads());
}
std::vector<PasteboardItem> pasteboardItems(const Pasteboard& pasteboard) {
  return pasteboard.items(PasteboardReads()).items;
}

// Clears on both sides of a test: before, so leftovers cannot satisfy an expectation, and after,
// so nothing outlives the last test.
class QtPasteboardTest : public testing::Test {
 protected:
  void SetUp() override { QGuiApplication::clipboard()->clear(); }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(QtPasteboardTest, TextHtmlAndRtfRoundTripOnOneItem) {
  QtPasteboard pasteboard;
  // Non-ASCII on purpose: QString holds UTF-16 and toStdString gives UTF-8, so a wrong conversion
  // on either side changes the bytes compared below.
  const std::string text = "naïve — 日本 ✓";
  const std::string html = "<p><b>naïve</b></p>";
  const std::string rtf = "{\\rtf1\\ansi na\\'efve}";
  pasteboard.clearContents();
  pasteboard.setData(PasteboardType::html, html);
  pasteboard.setData(PasteboardType::rtf, rtf);
  // The string goes last, after two other types, so the expectations below also require each write
  // to keep the types already there.
  pasteboard.setString(text);

  EXPECT_EQ(pasteboardText(pasteboard), text);
  EXPECT_EQ(pasteboardBytes(pasteboard, PasteboardType::string), text);
  EXPECT_EQ(pasteboardBytes(pasteboard, PasteboardType::html), html);
  EXPECT_EQ(pasteboardBytes(pasteboard, PasteboardType::rtf), rtf);
  auto items = pasteboardItems(pasteboard);
  // An ASSERT, since items[0] is indexed next and an empty list would make that undefined.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].data(PasteboardType::string), text);
  EXPECT_EQ(items[0].data(PasteboardType::html), html);
  EXPECT_EQ(items[0].data(PasteboardType::rtf), rtf);

  // What other Qt readers see.
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(mime->text().toStdString(), text);
  EXPECT_EQ(mime->html().toStdString(), html);
}

TEST_F(QtPasteboardTest, ChangeCountMovesOncePerWriteOrClearAndOnOtherWriters) {
  QtPasteboard pasteboard;
  struct Step {
    const char* name;
    std::function<void()> run;
    // How far changeCount must advance over this step alone.
    int moves;
  };
  const std::vector<Step> steps = {
      {"clear", [&] { pasteboard.clearContents(); }, 1},
      {"set string", [&] { pasteboard.setString("a"); }, 1},
      {"set html", [&] { pasteboard.setData(PasteboardType::html, "<i>a</i>"); }, 1},
      {"write items", [&] { pasteboard.writeItems({PasteboardItem::of("image/png", "png")}); }, 1},
      {"another writer", [&] { QGuiApplication::clipboard()->setText("other"); }, 1},
      {"reads",
       [&] {
         (void)pasteboardItems(pasteboard);
         (void)pasteboardText(pasteboard);
       },
       0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Taken afresh for each step, so only the difference counts. The clipboard itself carries
    // over: "set html" runs on top of the string "a" and must still move the count by 1, not 2.
    auto before = pasteboard.changeCount();
    step.run();
    EXPECT_EQ(pasteboard.changeCount(), before + step.moves);
  }
}

TEST_F(QtPasteboardTest, SnapshotOfTheItemIsRestoredWithEveryType) {
  QtPasteboard pasteboard;
  pasteboard.clearContents();
  pasteboard.setString("before");
  pasteboard.setData(PasteboardType::html, "<p>before</p>");
  // The length is explicit because the bytes start with a zero; built from the literal alone, the
  // string would end there and be empty.
  pasteboard.setData("application/x-wrenfold-private", std::string("\0\x01\x02", 3));
  auto snapshot = pasteboardItems(pasteboard);

  QGuiApplication::clipboard()->setText("copied selection");
  EXPECT_EQ(pasteboardText(pasteboard), "copied selection");
  // Qt's setText replaces the whole contents, so the earlier HTML must be gone and not served from
  // anything remembered.
  EXPECT_EQ(pasteboardBytes(pasteboard, PasteboardType::html), std::nullopt);

  pasteboard.clearContents();
  pasteboard.writeItems(snapshot);
  EXPECT_EQ(pasteboardText(pasteboard), "before");
  EXPECT_EQ(pasteboardBytes(pasteboard, PasteboardType::html), "<p>before</p>");
  EXPECT_EQ(pasteboardBytes(pasteboard, "application/x-wrenfold-private"), std::string("\0\x01\x02", 3));
}

TEST_F(QtPasteboardTest, TheSelectionsMetaTargetsAreNeitherSnapshotNorWrittenBack) {
  // What another X11 program's selection looks like through Qt.
  auto* mime = new QMimeData;
  mime->setText("copied");
  for (const char* target : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"}) mime->setData(target, "meta");
  // The clipboard takes ownership of the mime data, so the test must not delete it.
  QGuiApplication::clipboard()->setMimeData(mime);

  QtPasteboard pasteboard;
  auto snapshot = pasteboardItems(pasteboard);
  ASSERT_EQ(snapshot.size(), 1u);
  std::vector<std::string> types;
  for (const auto& representation : snapshot[0].representations) types.push_back(representation.type);
  // Comparing the whole list, not just looking for the string type, makes any extra or repeated
  // type fail.
  EXPECT_EQ(types, std::vector<std::string>{std::string(PasteboardType::string)});

  // Nor does a write on top of what is there carry them along.
  pasteboard.setData(PasteboardType::html, "<p>copied</p>");
  for (const char* target : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"})
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(target)) << target;

  pasteboard.clearContents();
  pasteboard.writeItems(snapshot);
  EXPECT_EQ(pasteboardText(pasteboard), "copied");
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("TARGETS"));
}

TEST_F(QtPasteboardTest, SeveralItemsMergeIntoOneWithTheFirstItemWinningEachType) {
  QtPasteboard pasteboard;
  PasteboardItem first = PasteboardItem::of(PasteboardType::string, "first");
  PasteboardItem second = PasteboardItem::of(PasteboardType::string, "second");
  second.setData(PasteboardType::html, "<p>second</p>");
  pasteboard.clearContents();
  // Both items offer a string and only the second offers HTML, so the merged item holds "first"
  // with "<p>second</p>".
  pasteboard.writeItems({first, second});
  EXPECT_EQ(pasteboardItems(pasteboard).size(), 1u);
  EXPECT_EQ(pasteboardText(pasteboard), "first");
  EXPECT_EQ(pasteboardBytes(pasteboard, PasteboardType::html), "<p>second</p>");
}

TEST_F(QtPasteboardTest, AnEmptyOrImageOnlyClipboardHasNoString) {
  QtPasteboard pasteboard;
  pasteboard.clearContents();
  EXPECT_TRUE(pasteboardItems(pasteboard).empty());
  // No text reads as nullopt, which differs from an empty string; the same must hold below when
  // only an image is present.
  EXPECT_EQ(pasteboardText(pasteboard), std::nullopt);

  pasteboard.setData("image/png", "png-bytes");
  EXPECT_EQ(pasteboardText(pasteboard), std::nullopt);
  EXPECT_EQ(pasteboardBytes(pasteboard, "image/png"), "png-bytes");
}

TEST_F(QtPasteboardTest, RtfOfferedUnderItsOtherNameIsRead) {
  QtPasteboard pasteboard;
  auto* mime = new QMimeData;
  mime->setData("application/rtf", "{\\rtf1 x}");
  QGuiApplication::clipboard()->setMimeData(mime);
  // The data was offered only as "application/rtf", yet is asked for by the pasteboard's own RTF
  // type.
  EXPECT_EQ(pasteboardBytes(pasteboard, PasteboardType::rtf), "{\\rtf1 x}");
}

}  // namespace
}  // namespace wf
