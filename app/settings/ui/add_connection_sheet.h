#pragma once
// The sheet that adds a connection: a name, the spaces it may use (those
// the store offers now), the notebook's access, and Add. A successful Add
// turns the sheet into the new connection's set-up; a failed one shows why
// in orange and keeps what the user entered. Escape (Cancel) closes it.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <optional>

#include "app/bridge/mcp_connection_store.h"
#include "app/settings/add_connection_form.h"
#include "app/settings/ui/connection_config_view.h"
#include "platform/clock.h"

namespace wf {

class AddConnectionSheet final : public QDialog {
 public:
  struct Services {
    MCPConnectionStore& store;
    Pasteboard& pasteboard;
    const Clock& clock;
  };
  AddConnectionSheet(Services services, std::string relayPath, QWidget* parent = nullptr);

  QLineEdit& nameField() const { return *name_; }
  // The toggle of a space, while the store offers it.
  QCheckBox* spaceToggle(MCPSpace space) const;
  QRadioButton& readOnly() const { return *read_; }
  QRadioButton& readAndAddNotes() const { return *readAndAdd_; }
  QPushButton& addButton() const { return *add_; }
  QPushButton& cancelButton() const { return *cancel_; }
  // The failure message shown, if any.
  QString errorText() const;
  // The set-up shown after a successful Add; null before.
  ConnectionConfigView* setUp() const { return setUp_; }
  const std::optional<MCPConnection>& added() const { return added_; }

  void addConnection();

 private:
  void rebuildSpaces();
  void refresh();

  Services services_;
  std::string relayPath_;
  AddConnectionForm form_;
  std::optional<MCPConnection> added_;
  std::optional<std::string> error_;

  QWidget* formPage_ = nullptr;
  QLineEdit* name_ = nullptr;
  QWidget* spacesBox_ = nullptr;
  std::map<MCPSpace, QCheckBox*> toggles_;
  QRadioButton* read_ = nullptr;
  QRadioButton* readAndAdd_ = nullptr;
  QWidget* errorLabel_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* cancel_ = nullptr;
  ConnectionConfigView* setUp_ = nullptr;
  std::vector<MCPSpace> shownSpaces_;
  Subscription storeChanges_;
};

}  // namespace wf
