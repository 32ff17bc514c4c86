#pragma once
// The settings window's content: the split view over the registered
// sections, bound to the application's `settingsTab`, and a drop target on
// the whole window for a terminal colour-scheme file. Of the dropped
// addresses the first that is a file is imported; a drop without a file is
// refused and changes nothing. The window cannot be made smaller than
// 760 × 520 points.
//
// Main thread only.
#include <QWidget>

#include "app/settings/ui/settings_sections.h"
#include "app/settings/ui/settings_split_view.h"

namespace wf {

class AppState;

class SettingsView final : public QWidget {
 public:
  static constexpr QSize minimumContentSize{760, 520};

  SettingsView(AppState& state, const SettingsSections& sections, QWidget* parent = nullptr);

  SettingsSplitView& splitView() { return *splitView_; }

  // The drop: hands the first file among `addresses` to the scheme import
  // and answers its result; false without a file.
  bool importDroppedScheme(const QList<QUrl>& addresses);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  AppState& state_;
  SettingsSplitView* splitView_;
};

}  // namespace wf
