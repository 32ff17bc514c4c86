/*
 * Fills the settings window with the split view and takes a colour-scheme file dropped on it.
 * While a drag is over the window, only the presence of a local file is tested; the drop then
 * passes the first such file to AppState, whose answer decides whether the drop is accepted.
 */
#include "app/settings/ui/settings_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/app_state.h"
#include "app/picker/ui/input_frame_style.h"

namespace wf {

namespace {

// A null `data` or one without addresses counts as no file.
bool holdsFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  for (const QUrl& address : data->urls())
    if (address.isLocalFile()) return true;
  return false;
}

}  // namespace

SettingsView::SettingsView(AppState& state, const SettingsSections& sections, QWidget* parent)
    : QWidget(parent), state_(state), splitView_(new SettingsSplitView(sections, state.settingsTab)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitView_);
  setMinimumSize(minimumContentSize);
  setAcceptDrops(true);
  InputFrameStyle::applyTo(*this);
}

bool SettingsView::importDroppedScheme(const QList<QUrl>& addresses) {
  // The first local file settles the result: when its import fails, later files are not tried.
  for (const QUrl& address : addresses)
    if (address.isLocalFile()) return state_.importTerminalScheme(address.toLocalFile().toStdString());
  return false;
}

void SettingsView::dragEnterEvent(QDragEnterEvent* event) {
  if (holdsFile(event->mimeData())) event->acceptProposedAction();
}

void SettingsView::dragMoveEvent(QDragMoveEvent* event) {
  if (holdsFile(event->mimeData())) event->acceptProposedAction();
}

void SettingsView::dropEvent(QDropEvent* event) {
  if (!event->mimeData() || !importDroppedScheme(event->mimeData()->urls())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

}  // namespace wf
