#pragma once
// The General section's rows for the terminal colour scheme Caret follows:
// the scheme's name with "Import scheme…", the switch that follows the
// terminal's configuration (only where the process may read it), and one
// status line (the store's problem, else its adjustment notice, else the
// hint shown while there is no scheme).
//
// Main thread only.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "app/caret/terminal_scheme_store.h"
#include "app/settings/ui/next_turn_refresh.h"

namespace wf {

class TerminalSchemeRows final : public QWidget {
 public:
  TerminalSchemeRows(TerminalSchemeStore& store, std::function<void()> importScheme, bool mayFollowTerminal,
                     QWidget* parent = nullptr);

  const QLabel& name() const { return *name_; }
  QPushButton& importButton() { return *import_; }
  // Null where the process may not follow the terminal.
  QCheckBox* followSwitch() { return follow_; }
  // The status line's text; empty when none is shown.
  QString statusText() const;

 private:
  void refresh();

  TerminalSchemeStore& store_;
  QLabel* name_;
  QPushButton* import_;
  QCheckBox* follow_ = nullptr;
  QVBoxLayout* statusHolder_;
  QWidget* status_ = nullptr;
  QString statusText_;
  NextTurnRefresh later_;
  Subscription change_;
};

}  // namespace wf
