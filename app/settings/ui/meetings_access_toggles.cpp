/*
 * Ties two check boxes to the connection store: a toggle writes to the store, and refresh reads
 * the store back into the boxes without writing again.
 */
#include "app/settings/ui/meetings_access_toggles.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/settings/ui/settings_style.h"

namespace wf {

// The store is kept by reference and must outlive the widget.
MeetingsAccessToggles::MeetingsAccessToggles(MCPConnectionStore& store, QWidget* parent)
    : QWidget(parent), store_(store) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  enabled_ = new QCheckBox(QStringLiteral("Let assistants read meetings"), this);
  connect(enabled_, &QCheckBox::toggled, this, [this](bool on) { store_.setMeetingsEnabled(on); });
  column->addWidget(enabled_);
  attendees_ = new QCheckBox(QStringLiteral("Include attendees"), this);
  connect(attendees_, &QCheckBox::toggled, this, [this](bool on) { store_.setMeetingsAttendees(on); });
  auto* indented = new QVBoxLayout;
  indented->setContentsMargins(20, 0, 0, 0);
  indented->addWidget(attendees_);
  column->addLayout(indented);
  column->addWidget(settings_style::secondaryText(
      QStringLiteral("The events in Settings > Meetings. While this is off, no connection can read them."),
      settings_style::captionFont(), this));
  // The boxes are filled from the store once both exist and are connected.
  refresh();
}

void MeetingsAccessToggles::refresh() {
  // setChecked emits toggled when the value changes, and toggled writes to the store. Blocked
  // until the end of the function, showing a value stays a read.
  QSignalBlocker blockEnabled(enabled_);
  QSignalBlocker blockAttendees(attendees_);
  enabled_->setChecked(store_.meetingsEnabled());
  attendees_->setChecked(store_.meetingsAttendees());
  // Off, the attendees switch keeps showing its stored value.
  attendees_->setEnabled(store_.meetingsEnabled());
}

}  // namespace wf
