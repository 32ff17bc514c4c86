/*
 * Drives the Prompts section through its real widgets, with folders on disk and a file chooser
 * whose answers are set beforehand. Scans and redraws happen later than the call that asks for
 * them, so a test calls test::settle() before it looks at the rows, and leaves it out where the
 * state in between is the point. A redraw replaces the row widgets, so rows are fetched again
 * after each settle.
 */
#include "app/settings/ui/prompts_tab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/settings/ui/elided_label.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

// The members are built in this order and destroyed in reverse, so the tab goes before the state
// it refers to, and the harness goes last.
struct PromptsFixture {
  test::AppStateHarness h;
  AppState& state = h.build();
  std::unique_ptr<PromptsTab> tab;

  PromptsFixture() {
    tab = std::make_unique<PromptsTab>(state);
    tab->resize(760, 520);
  }
  void show() {
    tab->show();
    test::settle(h);
  }
  // Makes a folder under the harness's home with one .md file for each prompt name, and returns
  // its path. It does not add the folder to the store.
  std::string folder(const std::string& name, std::vector<std::string> prompts = {}) {
    const std::string path = h.home.path() + "/" + name;
    std::filesystem::create_directories(path);
    for (const std::string& prompt : prompts) std::ofstream(path + "/" + prompt + ".md") << "Say " << prompt;
    return path;
  }
  PromptsStore& store() { return state.promptsStore(); }
  // Prompt names in the store's order, which follows the order of the folders.
  std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    for (const Prompt& prompt : store().allPrompts()) names.push_back(prompt.name);
    return names;
  }
};

TEST(PromptsTab, WithoutFoldersTheListSaysSoAndTheButtonsStay) {
  PromptsFixture f;
  f.show();
  ASSERT_EQ(f.tab->list().count(), 1);
  ASSERT_NE(f.tab->emptyRow(), nullptr);
  auto* text = f.tab->emptyRow()->findChild<QLabel*>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->text().startsWith(QStringLiteral("No folders yet.")));
  EXPECT_TRUE(f.tab->addFolderButton().isVisible());
  EXPECT_TRUE(f.tab->starterButton().isVisible());

  // The text keeps clear of the list's frame: 10 points at the side, 6
  // above, whatever the window's width.
  for (int width : {760, 420}) {
    // The narrow width makes the text wrap over more lines, which checks that the item grows when
    // the viewport is resized.
    SCOPED_TRACE(width);
    f.tab->resize(width, 520);
    test::settle(f.h);
    QWidget& list = *f.tab->list().viewport();
    // The first row is painted in the Base colour even with alternating rows, so whatever differs
    // from it is text.
    const QRect ink = test::inkBounds(list.grab().toImage(), list.palette().color(QPalette::Base));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_GE(ink.top(), 6);
    EXPECT_LE(ink.right(), list.width() - 10);
    // Both sides are in viewport coordinates. Text below the item's rectangle would mean that its
    // height was not fitted to the new width.
    EXPECT_LE(ink.bottom(), f.tab->list().visualItemRect(f.tab->list().item(0)).bottom());
  }
}

TEST(PromptsTab, RowsShowEachFoldersScanOnceItArrives) {
  PromptsFixture f;
  ASSERT_TRUE(f.store().addFolder(f.folder("one", {"summarise"})));
  ASSERT_TRUE(f.store().addFolder(f.folder("none")));
  const std::string skipping = f.folder("skipping");
  // Neither byte can occur in UTF-8, so the file is found but can't be read as a prompt.
  std::ofstream(skipping + "/bad.md") << "\xFF\xFE";
  ASSERT_TRUE(f.store().addFolder(skipping));
  f.tab->show();
  // Handles the pending events without waiting for the scan, as settle() would.
  QApplication::processEvents();
  // Coming into view asked for a scan, which has not finished.
  ASSERT_EQ(f.tab->rows().size(), 3u);
  EXPECT_EQ(f.tab->rows()[0]->texts(), QStringList{QStringLiteral("Scanning…")});
  test::settle(f.h);
  ASSERT_EQ(f.tab->rows().size(), 3u);
  // The first two texts are the folder's name and path; the outcome of the scan starts at index 2.
  EXPECT_EQ(f.tab->rows()[0]->texts().mid(2), QStringList{QStringLiteral("1 prompt found")});
  EXPECT_EQ(f.tab->rows()[1]->texts().mid(2),
            (QStringList{QStringLiteral("0 prompts found"),
                         QStringLiteral("No SKILL.md up to 4 levels down, and no .md files at the top.")}));
  EXPECT_EQ(f.tab->rows()[2]->texts().mid(2),
            (QStringList{QStringLiteral("0 prompts found"), QStringLiteral("Skipped:"), QStringLiteral("bad.md"),
                         QStringLiteral("Not UTF-8 text")}));
  EXPECT_EQ(f.tab->rows()[0]->texts()[0], QStringLiteral("one"));
  EXPECT_EQ(f.tab->rows()[0]->chooseAgainButton(), nullptr);
}

TEST(PromptsTab, AFolderThatIsGoneIsOfferedToBeChosenAgain) {
  PromptsFixture f;
  const std::string gone = f.folder("gone");
  ASSERT_TRUE(f.store().addFolder(gone));
  // Removed only after it was added, so the store lists a folder that the scan can't open.
  std::filesystem::remove_all(gone);
  f.show();
  ASSERT_EQ(f.tab->rows().size(), 1u);
  PromptsFolderRow& row = *f.tab->rows()[0];
  EXPECT_TRUE(row.texts().contains(QStringLiteral("Wrenfold can no longer open this folder."))) << row.texts().join("|").toStdString();
  ASSERT_NE(row.chooseAgainButton(), nullptr);
  const std::string moved = f.folder("moved", {"hello"});
  // The chooser's answer has to be in place before the click that asks for it.
  f.h.fileChooser.willChoose({moved});
  row.chooseAgainButton()->click();
  test::settle(f.h);
  // Still one row: the chosen folder takes the place of the lost one instead of joining it.
  ASSERT_EQ(f.tab->rows().size(), 1u);
  EXPECT_EQ(f.tab->rows()[0]->texts().mid(2), QStringList{QStringLiteral("1 prompt found")});
}

TEST(PromptsTab, AddingReorderingAndRemovingFolders) {
  PromptsFixture f;
  f.show();
  const std::string a = f.folder("a", {"alpha"}), b = f.folder("b", {"beta"});
  f.h.fileChooser.willChoose({a, b});
  f.tab->addFolderButton().click();
  test::settle(f.h);
  EXPECT_EQ(f.listedNames(), (std::vector<std::string>{"alpha", "beta"}));
  // Dragging the second folder first saves the order and reorders the
  // prompts without a rescan.
  f.tab->moveFolders({1}, 0);
  // Has to be read before settle(), which would let a queued scan finish and hide it.
  EXPECT_TRUE(f.h.queues.serialQueue(PromptsStore::queueLabel).pendingCount() == 0);
  EXPECT_EQ(f.listedNames(), (std::vector<std::string>{"beta", "alpha"}));
  EXPECT_NE(f.h.defaults.data(PromptsStore::foldersKey), std::nullopt);
  test::settle(f.h);
  EXPECT_EQ(f.tab->rows()[0]->texts()[0], QStringLiteral("b"));
  // Removing takes effect at once and leaves the folder on disk.
  f.tab->rows()[0]->removeButton().click();
  test::settle(f.h);
  ASSERT_EQ(f.tab->rows().size(), 1u);
  EXPECT_EQ(f.tab->rows()[0]->texts()[0], QStringLiteral("a"));
  EXPECT_TRUE(std::filesystem::exists(b));

  f.h.fileChooser.willSaveAs(f.h.home.path() + "/Starter");
  f.tab->starterButton().click();
  test::settle(f.h);
  // The starter folder is added behind a, so it is row 1, and its prompts are already scanned.
  EXPECT_EQ(f.tab->rows().size(), 2u);
  EXPECT_EQ(f.tab->rows()[1]->texts().mid(2), QStringList{QStringLiteral("3 prompts found")});
}

TEST(PromptsTab, LongPathsLoseTheirMiddle) {
  ElidedLabel label(QStringLiteral("/home/someone/a/very/long/path/to/the/folder/of/prompts"), Qt::ElideMiddle,
                    nullptr);
  // Far too narrow for the path, so text() has to give the shortened form: both ends with an
  // ellipsis (U+2026) between them.
  label.resize(120, 20);
  label.show();
  EXPECT_TRUE(label.text().startsWith(QStringLiteral("/home")));
  EXPECT_TRUE(label.text().contains(QChar(0x2026)));
  EXPECT_TRUE(label.text().endsWith(QStringLiteral("prompts")));
}

}  // namespace
}  // namespace wf
