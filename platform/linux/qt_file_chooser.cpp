#include "platform/linux/qt_file_chooser.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <tuple>
#include <vector>

namespace wf {

namespace {

QString qstring(const std::string& text) { return QString::fromStdString(text); }

// Qt's own dialog lays its parts out in a grid; the message goes in a row
// of its own above them all.
void showMessageAboveTheList(QFileDialog& dialog, const std::string& message) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) return;
  std::vector<std::tuple<QLayoutItem*, int, int, int, int>> items;
  while (grid->count() > 0) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(0, &row, &column, &rows, &columns);
    items.emplace_back(grid->takeAt(0), row, column, rows, columns);
  }
  auto* label = new QLabel(qstring(message), &dialog);
  label->setObjectName(QStringLiteral("wf_panel_message"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  grid->addWidget(label, 0, 0, 1, std::max(grid->columnCount(), 1));
  for (auto [item, row, column, rows, columns] : items) grid->addItem(item, row + 1, column, rows, columns);
}

}  // namespace

QtFileChooser::QtFileChooser(Run run)
    : run_(run ? std::move(run) : Run([](QFileDialog& dialog) { return dialog.exec(); })) {}

std::vector<std::string> QtFileChooser::chooseToOpen(const OpenPanelOptions& options) {
  QFileDialog dialog;
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setWindowTitle(qstring(options.message));
  const bool severalFolders = options.canChooseDirectories && options.allowsMultipleSelection;
  if (severalFolders) dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setDirectory(QDir::homePath());
  dialog.setLabelText(QFileDialog::Accept, qstring(options.prompt));
  if (options.canChooseDirectories && !options.canChooseFiles) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    dialog.setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  dialog.setOption(QFileDialog::ReadOnly, !options.canCreateDirectories);
  // The folder mode lets the list select one entry; the dialog itself takes
  // every selected folder.
  if (severalFolders)
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
      if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView"))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  std::vector<std::string> chosen;
  if (run_(dialog) != QDialog::Accepted) return chosen;
  for (const QString& file : dialog.selectedFiles()) chosen.push_back(file.toStdString());
  return chosen;
}

std::optional<std::string> QtFileChooser::chooseToSave(const SavePanelOptions& options) {
  QFileDialog dialog;
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const bool messageInside = !options.title.empty() && !options.message.empty();
  if (messageInside) dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setDirectory(QDir::homePath());
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setWindowTitle(qstring(options.title.empty() ? options.message : options.title));
  if (messageInside) showMessageAboveTheList(dialog, options.message);
  dialog.setLabelText(QFileDialog::Accept, qstring(options.prompt));
  dialog.setLabelText(QFileDialog::FileName, qstring(options.nameFieldLabel));
  dialog.selectFile(qstring(options.proposedName));
  dialog.setOption(QFileDialog::ReadOnly, !options.canCreateDirectories);
  // The new name may not exist yet, and an existing one is refused later
  // with its own message: no overwrite question here.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (run_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace wf
