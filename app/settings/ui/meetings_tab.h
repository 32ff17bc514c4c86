#pragma once
// The Meetings section: calendar access and which calendars count, how
// many days ahead meetings are fetched, where a meeting's note goes (a
// folder, or Notion), and how notes are named, tagged and written. Every
// option is a field of MeetingsSettings, which saves it on each change;
// the section keeps only what the chosen notes folder resolves to.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <optional>

#include "app/core/app_state.h"
#include "app/settings/ui/next_turn_refresh.h"
#include "platform/clock.h"
#include "platform/workspace.h"

namespace wf {

class MeetingsTab final : public QWidget {
 public:
  struct Services {
    const Clock& clock;
    // Opens the system's calendar permission page.
    Workspace& workspace;
  };
  MeetingsTab(AppState& state, Services services, QWidget* parent = nullptr);

  // Sets the template and the title pattern back to their defaults (the
  // tags stay).
  void resetTemplate();

  // What the calendar part shows now.
  QPushButton* accessButton() const { return accessButton_; }
  QLabel* accessText() const { return accessText_; }
  const std::vector<QCheckBox*>& calendarToggles() const { return calendarToggles_; }
  QSpinBox& daysAhead() const { return *days_; }
  QLabel& daysAheadLabel() const { return *daysLabel_; }
  QComboBox& destination() const { return *destination_; }
  QWidget& folderPart() const { return *folderPart_; }
  QLabel& notionHint() const { return *notionHint_; }
  QPushButton* folderButton() const { return folderButton_; }
  // The texts of the folder row.
  QStringList folderTexts() const { return folderTexts_; }
  QLineEdit& titlePattern() const { return *titlePattern_; }
  QLineEdit& tags() const { return *tags_; }
  QPlainTextEdit& templateEditor() const { return *template_; }
  QPushButton& resetButton() const { return *reset_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void render();
  void renderAccess();
  void renderFolder();

  AppState& state_;
  Services services_;
  MeetingsStore& store_;
  MeetingsSettings& settings_;
  std::optional<FolderBookmark::State> folder_;

  QWidget* accessPart_ = nullptr;
  QPushButton* accessButton_ = nullptr;
  QLabel* accessText_ = nullptr;
  std::vector<QCheckBox*> calendarToggles_;
  QSpinBox* days_ = nullptr;
  QLabel* daysLabel_ = nullptr;
  QComboBox* destination_ = nullptr;
  QWidget* folderPart_ = nullptr;
  QWidget* folderRow_ = nullptr;
  QPushButton* folderButton_ = nullptr;
  QStringList folderTexts_;
  QLabel* notionHint_ = nullptr;
  QLineEdit* titlePattern_ = nullptr;
  QLineEdit* tags_ = nullptr;
  QPlainTextEdit* template_ = nullptr;
  QPushButton* reset_ = nullptr;
  // What the calendar part was drawn from.
  std::optional<std::pair<CalendarAccess, std::vector<MeetingCalendar>>> drawnAccess_;
  NextTurnRefresh redraw_{*this, [this] { render(); }};
  bool bookmarkSeen_ = false;
  std::vector<Subscription> changes_;
};

}  // namespace wf
