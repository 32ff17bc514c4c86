/*
 * Shows the connections and the activity log and opens the sheets that change the connections. The
 * constructor builds the fixed parts once; render then rebuilds both row lists from the store and
 * the log, at first directly and later whenever either reports a change. Changes made in a sheet
 * or dialog go to the store and come back to the screen by that route, so no handler touches the
 * rows. Each sheet or dialog has a pointer that is null while it is closed, and that pointer also
 * stops a second one from opening.
 */
#include "app/settings/ui/connections_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/picker/ui/qt_text.h"
#include "app/settings/connection_texts.h"
#include "app/settings/ui/box_frame.h"
#include "app/settings/ui/pinned_top_layout.h"
#include "app/settings/ui/settings_style.h"
#include "platform/base/program_path.h"
#include "platform/base/text.h"

namespace wf {

using settings_style::qText;

namespace {

// A box holding a scroll area whose content is a column of rows.
QScrollArea* boxedScroll(BoxFrame& box) {
  auto* inner = new QVBoxLayout(&box);
  inner->setContentsMargins(1, 1, 1, 1);
  auto* scroll = new QScrollArea(&box);
  scroll->setFrameShape(QFrame::NoFrame);
  // The content follows the size of the viewport, so rows span the full width and the stretch at
  // their end takes the spare height.
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // An unfilled viewport lets the box behind it show through.
  scroll->viewport()->setAutoFillBackground(false);
  inner->addWidget(scroll);
  return scroll;
}

// Returns a content widget without a parent and hands out its layout through the reference. The
// caller must pass the widget to a scroll area, which then owns it.
QWidget* rowsColumn(QVBoxLayout*& column) {
  auto* content = new QWidget;
  column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return content;
}

}  // namespace

ConnectionsTab::ConnectionsTab(Services services, std::string relayPath, QWidget* parent)
    : QWidget(parent), services_(services), relayPath_(std::move(relayPath)) {
  // The top group and the activity box stand 10 apart, and the activity box keeps a height of at
  // least 120 even when the tab is too short for both.
  auto* pinned = new PinnedTopLayout(10, 120, this);
  top_ = new QWidget(this);
  auto* column = new QVBoxLayout(top_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(settings_style::secondaryText(
      QStringLiteral("AI assistants such as Claude can use the spaces you allow while Wrenfold is running. Each "
                     "connection has its own token."),
      settings_style::calloutFont(), top_));

  auto* connectionBox = new BoxFrame(top_);
  connectionBox_ = connectionBox;
  connectionScroll_ = boxedScroll(*connectionBox);
  column->addWidget(connectionBox_);

  auto* addRow = new QHBoxLayout;
  add_ = new QPushButton(QStringLiteral("Add Connection…"), top_);
  add_->setAutoDefault(false);
  connect(add_, &QPushButton::clicked, this, [this] { showAddSheet(); });
  addRow->addWidget(add_);
  addRow->addStretch(1);
  column->addLayout(addRow);

  meetings_ = new MeetingsAccessToggles(services_.store, top_);
  column->addWidget(meetings_);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(settings_style::plainText(QStringLiteral("Activity"), settings_style::headlineFont(), top_), 0,
                    Qt::AlignBaseline);
  auto* limit = settings_style::secondaryText(qText(ConnectionTexts::activityHeader(MCPActivityLog::entryLimit)),
                                              settings_style::captionFont(), top_);
  header->addWidget(limit, 1, Qt::AlignBaseline);
  column->addLayout(header);
  pinned->addWidget(top_);

  auto* activityBox = new BoxFrame(this);
  activityBox_ = activityBox;
  activityScroll_ = boxedScroll(*activityBox);
  // A bar that is always there keeps the rows at one width as the log grows past the box.
  activityScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pinned->addWidget(activityBox_);

  // Neither source renders inside its own callback: the request goes to redraw_, which renders
  // later, so rows are not replaced in the middle of a change. The subscriptions live in changes_,
  // declared after redraw_ and so destroyed before it.
  auto later = [this] { redraw_.request(); };
  changes_.push_back(services_.store.onWillChange(later));
  changes_.push_back(services_.activity.onWillChange(later));
  // The first render is direct, so the rows exist as soon as the constructor returns.
  render();
}

std::string ConnectionsTab::relayPathBesideProgram() {
  return programBesideRunningProgram("wrenfold-mcp");
}

void ConnectionsTab::render() {
  meetings_->refresh();

  // The vector only points at rows owned by the scroll area's content. It is emptied before
  // setWidget deletes the old content, so no dangling pointer stays in it.
  connectionRows_.clear();
  QVBoxLayout* rows = nullptr;
  QWidget* content = rowsColumn(rows);
  const std::vector<MCPConnection>& connections = services_.store.connections();
  if (connections.empty()) rows->addWidget(placeholderRow(QStringLiteral("No connections yet."), content));
  int index = 0;
  for (const MCPConnection& connection : connections) {
    // The buttons find their connection when pressed: a row keeps no copy of
    // it (a name may be long).
    auto* row = new ConnectionRow(
        connection, services_.timeZone, services_.locale,
        [this, id = connection.id] {
          // The id is looked up at the press because the connection may have gone since the row
          // was built; then nothing happens.
          if (const MCPConnection* found = connectionWithID(id)) showConfig(*found);
        },
        [this, id = connection.id] {
          if (const MCPConnection* found = connectionWithID(id)) askToRevoke(*found);
        },
        content);
    setAlternatingBackground(*row, index++);
    connectionRows_.push_back(row);
    rows->addWidget(row);
  }
  // A box taller than its rows leaves the room below them.
  rows->addStretch(1);
  // setWidget deletes the previous content together with its rows. The height below is then taken
  // from the new content: rows 60 high give a box of 64, rows 200 high give min(204, 120) = 120
  // and scroll.
  connectionScroll_->setWidget(content);
  // As tall as its rows, up to the maximum, then it scrolls.
  connectionBox_->setFixedHeight(std::min(content->sizeHint().height() + 4, connectionListMaximumHeight));

  activityRows_.clear();
  QVBoxLayout* lines = nullptr;
  QWidget* activity = rowsColumn(lines);
  const std::vector<MCPActivityEntry>& entries = services_.activity.entries();
  if (entries.empty()) lines->addWidget(placeholderRow(QStringLiteral("No requests yet."), activity));
  // The count starts again so that the activity list has its own alternation, beginning like the
  // list above.
  index = 0;
  for (const MCPActivityEntry& entry : entries) {
    auto* row = new ActivityRow(entry, services_.timeZone, services_.locale, activity);
    setAlternatingBackground(*row, index++);
    activityRows_.push_back(row);
    lines->addWidget(row);
  }
  lines->addStretch(1);
  activityScroll_->setWidget(activity);
}

// The result points into the store's own list, so use it at once and do not keep it across a
// change to the store. Callers that need the connection later keep its id.
const MCPConnection* ConnectionsTab::connectionWithID(const Uuid& id) const {
  for (const MCPConnection& connection : services_.store.connections())
    if (connection.id == id) return &connection;
  return nullptr;
}

void ConnectionsTab::showAddSheet() {
  if (addSheet_) return;
  addSheet_ = new AddConnectionSheet({services_.store, services_.pasteboard, services_.clock}, relayPath_, this);
  // finished arrives however the sheet was closed. The sheet is still emitting the signal, so it
  // is deleted later, but the pointer is cleared at once to let the next call open a new one.
  connect(addSheet_, &QDialog::finished, this, [this] {
    addSheet_->deleteLater();
    addSheet_ = nullptr;
  });
  addSheet_->open();
}

void ConnectionsTab::showConfig(const MCPConnection& connection) {
  if (configSheet_) return;
  configSheet_ = new QDialog(this);
  configSheet_->setWindowTitle(QStringLiteral("Set Up Connection"));
  auto* layout = new QVBoxLayout(configSheet_);
  // The dialog keeps to the size of its content and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Done accepts the dialog, which emits finished and so runs the clean-up below. The view is a
  // child of the dialog and goes with it, which is why both pointers are cleared together.
  configView_ = new ConnectionConfigView(connection, relayPath_, services_.store.tokenFilePath(connection.id),
                                         services_.pasteboard, [this] { configSheet_->accept(); }, configSheet_);
  layout->addWidget(configView_);
  connect(configSheet_, &QDialog::finished, this, [this] {
    configSheet_->deleteLater();
    configSheet_ = nullptr;
    configView_ = nullptr;
  });
  configSheet_->open();
}

void ConnectionsTab::askToRevoke(const MCPConnection& connection) {
  if (revokeDialog_) return;
  revokeDialog_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("Revoke this connection?"),
                                  QStringLiteral("Revoke this connection?"), QMessageBox::Cancel, this);
  revokeDialog_->setInformativeText(QStringLiteral(
      "Its token file is deleted, and its next request is refused, even in a session that is already running."));
  // Revoking deletes the token file and cannot be undone: Return, or a
  // Return still held from typing, cancels. The revoke takes a click, Space
  // on the button, or its own key (Alt+R).
  auto* confirm = revokeDialog_->addButton(
      QStringLiteral("&Revoke “") + mnemonicSafe(lineText(connection.name)) + QStringLiteral("”"), QMessageBox::DestructiveRole);
  confirm->setAutoDefault(false);
  revokeConfirm_ = confirm;
  revokeDialog_->setDefaultButton(QMessageBox::Cancel);
  revokeDialog_->setEscapeButton(QMessageBox::Cancel);
  revokeDialog_->button(QMessageBox::Cancel)->setFocus();
  // The section reports no errors: a revoked connection is gone from memory
  // and its token file deleted whether or not the list could be saved, and
  // the user defaults log a save that failed.
  connect(revokeConfirm_, &QAbstractButton::clicked, this,
          [this, id = connection.id] { (void)services_.store.revoke(id); });
  // Both buttons close the message box, so this runs after a revoke as well as after Cancel. The
  // confirm button is the box's child, so its pointer must be cleared too.
  connect(revokeDialog_, &QDialog::finished, this, [this] {
    revokeDialog_->deleteLater();
    revokeDialog_ = nullptr;
    revokeConfirm_ = nullptr;
  });
  revokeDialog_->open();
}

}  // namespace wf
