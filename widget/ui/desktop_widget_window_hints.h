#pragma once
// Makes a top-level window behave as a widget on the desktop: no frame,
// kept below other windows, never taking the keyboard, on every desktop,
// and left out of the taskbar and the pager. Qt's flags cover the first
// three; on X11 the window manager is also told through EWMH properties set
// before the window is first shown. Without an X11 display (offscreen) only
// the flags apply.
class QWidget;

namespace wf {

// Call before the window is shown.
void applyDesktopWidgetWindowHints(QWidget& window);

}  // namespace wf
