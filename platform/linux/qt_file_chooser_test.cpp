// The panels as a person meets them: where they open, what they say, and
// what several clicks choose. The test answers in place of the user on the
// configured dialog itself.
#include "platform/linux/qt_file_chooser.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <optional>

#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// HOME points at a folder of the test's own while it lives.
class ChooserHome {
 public:
  ChooserHome() {
    if (const char* home = ::getenv("HOME")) before_ = home;
    ::setenv("HOME", folder.path().c_str(), 1);
  }
  ~ChooserHome() {
    if (before_)
      ::setenv("HOME", before_->c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  test::TempDir folder;

 private:
  std::optional<std::string> before_;
};

QAbstractItemView* chooserListView(QFileDialog& dialog) {
  for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
    if (view->objectName() == QLatin1String("listView")) return view;
  return nullptr;
}

// The list's row for `name` once the folder's listing has arrived.
QModelIndex rowNamed(QAbstractItemView& view, const QString& name) {
  QModelIndex found;
  test::turnQtLoopUntil([&] {
    const QModelIndex root = view.rootIndex();
    for (int row = 0; row < view.model()->rowCount(root); ++row) {
      const QModelIndex index = view.model()->index(row, 0, root);
      if (index.data().toString() == name) found = index;
    }
    return found.isValid();
  });
  return found;
}

// Clicks the panel's confirming button, the one titled with the prompt.
void pressPrompt(QFileDialog& dialog, const std::string& prompt) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  for (QAbstractButton* button : buttons->buttons())
    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
      EXPECT_EQ(button->text().toStdString(), prompt);
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
  ADD_FAILURE() << "no confirming button";
}

void clickRow(QAbstractItemView& view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = {}) {
  view.scrollTo(index);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(index).center());
}

const OpenPanelOptions addFolders{
    .canChooseFiles = false,
    .canChooseDirectories = true,
    .canCreateDirectories = true,
    .allowsMultipleSelection = true,
    .prompt = "Add",
    .message = "Choose folders of prompts: Agent Skills folders with a SKILL.md, Claude plugins, or .md files.",
};

TEST(QtFileChooser, SeveralFoldersAreChosenWithControlClicks) {
  ChooserHome home;
  const std::string alpha = home.folder.mkdir("Alpha");
  home.folder.mkdir("Beta");
  const std::string gamma = home.folder.mkdir("Gamma");
  QtFileChooser chooser([](QFileDialog& dialog) {
    dialog.show();
    QAbstractItemView* list = chooserListView(dialog);
    if (!list) return int(QDialog::Rejected);
    const QModelIndex first = rowNamed(*list, "Alpha");
    const QModelIndex second = rowNamed(*list, "Gamma");
    if (!first.isValid() || !second.isValid()) return int(QDialog::Rejected);
    clickRow(*list, first);
    clickRow(*list, second, Qt::ControlModifier);
    pressPrompt(dialog, "Add");
    return dialog.result();
  });
  EXPECT_EQ(chooser.chooseToOpen(addFolders), (std::vector<std::string>{alpha, gamma}));
}

TEST(QtFileChooser, OneFolderPanelsKeepOneChoice) {
  ChooserHome home;
  home.folder.mkdir("Alpha");
  const std::string gamma = home.folder.mkdir("Gamma");
  OpenPanelOptions reselect = addFolders;
  reselect.allowsMultipleSelection = false;
  reselect.canCreateDirectories = false;
  QtFileChooser chooser([](QFileDialog& dialog) {
    dialog.show();
    QAbstractItemView* list = chooserListView(dialog);
    if (!list) return int(QDialog::Rejected);
    clickRow(*list, rowNamed(*list, "Alpha"));
    clickRow(*list, rowNamed(*list, "Gamma"), Qt::ControlModifier);
    pressPrompt(dialog, "Add");
    return dialog.result();
  });
  EXPECT_EQ(chooser.chooseToOpen(reselect), std::vector<std::string>{gamma});
}

// Not the program's working folder, which a person never chose.
TEST(QtFileChooser, EveryPanelOpensInTheHomeFolder) {
  ChooserHome home;
  std::vector<std::string> openedIn;
  QtFileChooser chooser([&](QFileDialog& dialog) {
    openedIn.push_back(dialog.directory().absolutePath().toStdString());
    return int(QDialog::Rejected);
  });
  OpenPanelOptions oneFile{.prompt = "Import", .message = "Choose a colour scheme."};
  EXPECT_TRUE(chooser.chooseToOpen(oneFile).empty());
  EXPECT_TRUE(chooser.chooseToOpen(addFolders).empty());
  EXPECT_FALSE(chooser
                   .chooseToSave({.title = "Create a Starter Folder",
                                  .prompt = "Create",
                                  .message = "",
                                  .nameFieldLabel = "Folder name:",
                                  .proposedName = "Prompts"})
                   .has_value());
  EXPECT_EQ(openedIn, std::vector<std::string>(3, home.folder.path()));
}

TEST(QtFileChooser, ASavePanelWithATitleShowsItsMessageAndCreatesTheNameInHome) {
  ChooserHome home;
  const SavePanelOptions starter{
      .title = "Create a Starter Folder",
      .prompt = "Create",
      .message = "Wrenfold creates a new folder with three example prompts. It never writes into an existing folder.",
      .nameFieldLabel = "Folder name:",
      .proposedName = "Wrenfold Prompts",
  };
  QString title;
  QStringList shownTexts;
  QtFileChooser chooser([&](QFileDialog& dialog) {
    dialog.show();
    title = dialog.windowTitle();
    for (QLabel* label : dialog.findChildren<QLabel*>())
      if (label->isVisible()) shownTexts << label->text();
    pressPrompt(dialog, "Create");
    return dialog.result();
  });
  EXPECT_EQ(chooser.chooseToSave(starter), home.folder.path() + "/Wrenfold Prompts");
  EXPECT_EQ(title.toStdString(), starter.title);
  EXPECT_TRUE(shownTexts.contains(QString::fromStdString(starter.message))) << shownTexts.join(" | ").toStdString();
  EXPECT_TRUE(shownTexts.contains(QString::fromStdString(starter.nameFieldLabel)));
}

}  // namespace
}  // namespace wf
