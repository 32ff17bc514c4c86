#pragma once
// The settings window's two columns: a fixed sidebar, 190 points wide,
// listing the sections with their symbols, and the selected section's page
// under its title. The selection lives in the application's `settingsTab`,
// not here: choosing a row writes it, clearing the list's selection (a
// click on the empty area) is ignored, and the page follows it even to a
// section the sidebar does not list (no row is highlighted then). Each
// change of section makes its page afresh.
//
// Main thread only.
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/settings/ui/settings_sections.h"
#include "platform/base/published.h"

namespace wf {

class SettingsSplitView final : public QWidget {
 public:
  static constexpr int sidebarWidth = 190;

  SettingsSplitView(const SettingsSections& sections, Published<SettingsTab>& selection, QWidget* parent = nullptr);

  QListWidget& sidebar() { return *sidebar_; }
  QLabel& title() { return *title_; }
  // The page shown; null for a section nobody registered.
  QWidget* page() const { return page_; }
  // The section whose page is shown.
  std::optional<SettingsTab> shownTab() const { return shown_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void show(SettingsTab tab);
  void highlight(SettingsTab tab);
  void drawSymbols();
  void sidebarSelectionChanged();

  const SettingsSections& sections_;
  Published<SettingsTab>& selection_;
  std::vector<SettingsTab> rows_;
  QListWidget* sidebar_;
  QLabel* title_;
  QVBoxLayout* detail_;
  QPointer<QWidget> page_;
  std::optional<SettingsTab> shown_;
  bool highlighting_ = false;
  Subscription subscription_;
};

}  // namespace wf
