#pragma once
// The windows a process shows, found as a person's eye would find them:
// anywhere in the window tree (a window manager's frames and a tray host
// hold them), by the process id the toolkit sets on them.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct _XDisplay;
class QImage;

namespace wf::test {

struct ShownWindow {
  unsigned long window = 0;
  int x = 0;  // on the screen
  int y = 0;
  int width = 0;
  int height = 0;
};

std::vector<ShownWindow> shownWindowsOf(_XDisplay* display, pid_t pid);

// The icon the process shows in the tray, once a person sees all of it: a
// small window of its own (64 pixels a side at most) lying wholly inside
// every window that holds it and inside the screen. A tray host maps an
// icon before it has made room for it (trayer shows it in a socket one
// pixel wide, or in a panel still reaching past the screen's edge, and
// then moves panel and icon), and a click aimed at it there lands on the
// panel. None until then.
std::optional<ShownWindow> wholeTrayIconOf(_XDisplay* display, pid_t pid);

// Its name (_NET_WM_NAME), "" without one.
std::string windowName(_XDisplay* display, unsigned long window);

// Whether the window is cut to a shape of its own (not its rectangle).
bool isShaped(_XDisplay* display, unsigned long window);

// Whether the window says it is a dialog (_NET_WM_WINDOW_TYPE), as an
// alert's is.
bool isDialog(_XDisplay* display, unsigned long window);

// The name of the pointer's shape now, as the cursor theme names it
// ("left_ptr", "pointer", "xterm", ...); "" for a shape without a name.
std::string pointerShape(_XDisplay* display);

// Whether a picture of a window shows it painted: a window just mapped
// grabs as one flat colour until it has drawn itself.
bool isPainted(const QImage& picture);

// The window manager's view: the client window it says is active
// (_NET_ACTIVE_WINDOW, 0 for none) and its clients from bottom to top
// (_NET_CLIENT_LIST_STACKING).
unsigned long activeClientWindow(_XDisplay* display);
std::vector<unsigned long> clientStackingOrder(_XDisplay* display);

// Asks the window manager to close the window (_NET_CLOSE_WINDOW), as its
// close button does, or to bring it forward with the keyboard
// (_NET_ACTIVE_WINDOW), as a click on it in a task bar does.
void askWindowManagerToClose(_XDisplay* display, unsigned long window);
void askWindowManagerToActivate(_XDisplay* display, unsigned long window);

// Returns once the window manager has handled every request that reached
// the server before this call (another client's activations included): it
// answers one of ours, _NET_REQUEST_FRAME_EXTENTS, in order. False when it
// does not answer.
bool windowManagerCaughtUp(_XDisplay* display);

// Returns once the toolkit of the program that shows `window` has taken in
// every event the server sent it before this call (a click, a change of
// the active window, a pointer's move) and its widgets have handled them
// (the pointer's shape over them is set): it answers the window manager's
// ping (_NET_WM_PING) in order with the events, and a second ping once its
// widgets have them. A program that lags behind would otherwise meet our
// next keys before the click that came first, or show the shape of where
// the pointer was. False when it does not answer.
bool applicationCaughtUp(unsigned long window);

// Returns once `window`, shown, has come as far forward as its program
// asked: a toolkit asks the window manager to make a window active only
// when it learns the window is mapped, and a lagging program learns that
// after the window manager has shown the window (and made it active
// itself). Its request would then land after a person's next step (a
// click elsewhere, another window brought forward) and undo it. Waits
// until the program has taken in the mapping and the window manager has
// handled what it was asked. False when either does not answer.
bool windowSettled(_XDisplay* display, unsigned long window);

}  // namespace wf::test
