#pragma once
// The Dictation section: the user's dictation switch, the speech model's
// status with its download progress, Download and Delete, and the model's
// requirement, language and credit lines. It keeps nothing itself: the
// switch writes through the dictation controller (which stores it and, when
// switched off, forgets the prepared recognizer) and the buttons call the
// model store. It redraws whenever either of them, or the shortcut list that
// names the dictate key, changes.
//
// The sidebar never lists it: dictation opens it when it is asked for while
// switched off or without a model.
//
// Main thread only.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "app/settings/ui/activity_spinner.h"
#include "app/settings/ui/next_turn_refresh.h"
#include "app/settings/ui/settings_section.h"
#include "platform/base/published.h"
#include "platform/main_queue.h"
#include "platform/workspace.h"

namespace wf {

class AppState;
class DictationController;
class DictationModelStore;

class DictationTab final : public QWidget {
 public:
  struct Services {
    // The shortcut list (for the dictate key) and the caret colours (for a
    // failed model's status line).
    AppState& state;
    DictationController& dictation;
    DictationModelStore& model;
    // Opens the credits' links in the browser.
    Workspace& workspace;
    // Turns the spinner of a model being prepared.
    MainQueue& mainQueue;
  };

  explicit DictationTab(Services services, QWidget* parent = nullptr);

  // The section for the settings root, over the application's dictation
  // controller (made on first use) and its model store.
  static SettingsSection section(AppState& state, Workspace& workspace, MainQueue& mainQueue);

  QCheckBox& enabledSwitch() { return *enabled_; }
  const QLabel& switchSubtitle() const { return *subtitle_; }
  const QLabel& statusLine() const { return *status_; }
  const ActivitySpinner& spinner() const { return *spinner_; }
  const QProgressBar& progressBar() const { return *progress_; }
  const QLabel& requirementText() const { return *requirement_; }
  QPushButton& downloadButton() { return *download_; }
  QPushButton& deleteButton() { return *delete_; }
  const QLabel& languagesText() const { return *languages_; }
  QLabel& credits() { return *credits_; }

  // The progress bar's steps from empty to full.
  static constexpr int progressSteps = 1000;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void refresh();
  // What follows the palette alone (the credits' links, the delete button's
  // red), not the state: made again only when the palette changes.
  void applyPalette();

  Services services_;
  QCheckBox* enabled_;
  QLabel* subtitle_ = nullptr;
  // The spinner and the status line, pushed to the trailing edge.
  QHBoxLayout* statusValue_;
  ActivitySpinner* spinner_;
  QLabel* status_;
  QProgressBar* progress_;
  QLabel* requirement_;
  QPushButton* download_;
  QPushButton* delete_;
  QLabel* languages_;
  QLabel* credits_;
  NextTurnRefresh later_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace wf
