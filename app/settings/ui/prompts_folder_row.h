#pragma once
// One folder of the Prompts section: its name and path, the outcome of its
// last scan (how many prompts, the files skipped and why, or the problem in
// orange), "Choose Folder Again…" for a folder that can no longer be
// opened, and the remove button.
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/picker/prompts_folder.h"

namespace wf {

class PromptsFolderRow final : public QWidget {
 public:
  PromptsFolderRow(const std::optional<PromptsFolderResult>& result, std::function<void()> onRemove,
                   std::function<void()> onChooseAgain, QWidget* parent);

  // Every text the row shows, in order (for tests and accessibility).
  const QStringList& texts() const { return texts_; }
  QPushButton* chooseAgainButton() const { return chooseAgain_; }
  QToolButton& removeButton() const { return *remove_; }

 private:
  QStringList texts_;
  QPushButton* chooseAgain_ = nullptr;
  QToolButton* remove_ = nullptr;
};

}  // namespace wf
