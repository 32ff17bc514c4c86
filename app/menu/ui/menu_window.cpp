#include "app/menu/ui/menu_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/caret/tray_anchored_placement.h"
#include "app/caret/ui/screen_areas.h"

namespace wf {

namespace {

std::optional<TrayAnchoredPlacement> placementFor(const std::function<std::optional<QRect>()>& trayGeometry,
                                                  QSize size) {
  const QPoint pointer = QCursor::pos();
  return placeBesideTray(screenRect(trayGeometry ? trayGeometry() : std::nullopt), screenAreas(),
                         TrayPointer{double(pointer.x()), double(pointer.y())}, size.width(), size.height());
}

}  // namespace

class MenuWindow::Panel final : public MenuBarPanel {
 public:
  explicit Panel(QWidget& window) : window_(window) {}
  bool isVisible() const override { return window_.isVisible(); }
  void orderOut() override { window_.hide(); }
  void makeKeyAndOrderFront() override {
    window_.show();
    window_.raise();
    window_.activateWindow();
  }
  Subscription onFocusLost(std::function<void()> handler) override { return focusLost_.add(std::move(handler)); }
  void reportFocusLost() { focusLost_.emit(); }

 private:
  QWidget& window_;
  detail::Slots<> focusLost_;
};

MenuWindow::MenuWindow(Services services)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint),
      trayGeometry_(std::move(services.trayGeometry)),
      panel_(std::make_unique<Panel>(*this)),
      state_(services.view.state),
      toldApplicationState_(QGuiApplication::applicationState()) {
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) { toldApplicationState_ = state; });
  if (!services.view.availableHeight) services.view.availableHeight = [this] { return availableHeight(); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  view_ = new MenuBarView(std::move(services.view), this);
  layout->addWidget(view_);
  setAccessibleName(QStringLiteral("Wrenfold"));
  if (!state_.menuBarPanel()) state_.setMenuBarPanel(panel_.get());
}

MenuWindow::~MenuWindow() {
  if (state_.menuBarPanel() == panel_.get()) state_.setMenuBarPanel(nullptr);
}

MenuBarPanel& MenuWindow::panel() { return *panel_; }

std::optional<double> MenuWindow::availableHeight() const {
  auto placement = placementFor(trayGeometry_, QSize(MenuBarView::width, 0));
  if (!placement) return std::nullopt;
  return placement->available.height;
}

void MenuWindow::place() {
  if (auto placement = placementFor(trayGeometry_, sizeHint()))
    move(QPoint(static_cast<int>(placement->x), static_cast<int>(placement->y)));
}

void MenuWindow::showEvent(QShowEvent* event) {
  if (!state_.menuBarPanel()) state_.setMenuBarPanel(panel_.get());
  view_->refreshOnAppear();
  place();
  QWidget::showEvent(event);
}

// A popup closes on a click elsewhere and on Escape; it hides instead of
// going (the window router would destroy a closed window), and the
// observers hear of it while it is still visible.
//
// Qt also closes its popups as the application turns inactive, and on X11
// it learns of a lost keyboard only some 100 ms late: a menu a double tap
// shows just after another of our windows lost the keyboard would close as
// it appears. Shown, the menu holds the keyboard and the pointer, so a
// person turns to another window only through the click that closes it;
// the application turning inactive leaves it shown.
void MenuWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  const bool turningInactive = toldApplicationState_ == Qt::ApplicationActive &&
                               QGuiApplication::applicationState() != Qt::ApplicationActive;
  if (!isVisible() || turningInactive) return;
  panel_->reportFocusLost();
  hide();
}

// Sections that open or close change the height; a window above a bottom
// tray keeps its bottom edge.
void MenuWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) place();
}

void MenuWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace wf
