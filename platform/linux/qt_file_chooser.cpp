#include "platform/linux/qt_file_chooser.h"

#include <QFileDialog>

namespace wf {

namespace {
QString qstring(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

std::vector<std::string> QtFileChooser::chooseToOpen(const OpenPanelOptions& options) {
  QFileDialog dialog;
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setWindowTitle(qstring(options.message));
  dialog.setLabelText(QFileDialog::Accept, qstring(options.prompt));
  if (options.canChooseDirectories && !options.canChooseFiles) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    dialog.setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  dialog.setOption(QFileDialog::ReadOnly, !options.canCreateDirectories);
  // Several folders at once need the non-native list's multi-selection.
  if (options.canChooseDirectories && options.allowsMultipleSelection)
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  std::vector<std::string> chosen;
  if (dialog.exec() != QDialog::Accepted) return chosen;
  for (const QString& file : dialog.selectedFiles()) chosen.push_back(file.toStdString());
  return chosen;
}

std::optional<std::string> QtFileChooser::chooseToSave(const SavePanelOptions& options) {
  QFileDialog dialog;
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setWindowTitle(qstring(options.title.empty() ? options.message : options.title));
  dialog.setLabelText(QFileDialog::Accept, qstring(options.prompt));
  dialog.setLabelText(QFileDialog::FileName, qstring(options.nameFieldLabel));
  dialog.selectFile(qstring(options.proposedName));
  dialog.setOption(QFileDialog::ReadOnly, !options.canCreateDirectories);
  // The new name may not exist yet, and an existing one is refused later
  // with its own message: no overwrite question here.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace wf
