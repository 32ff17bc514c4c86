#pragma once
// The windows a process shows, found as a person's eye would find them:
// anywhere in the window tree (a window manager's frames and a tray host
// hold them), by the process id the toolkit sets on them.
#include <sys/types.h>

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

// Its name (_NET_WM_NAME), "" without one.
std::string windowName(_XDisplay* display, unsigned long window);

// Whether the window is cut to a shape of its own (not its rectangle).
bool isShaped(_XDisplay* display, unsigned long window);

// Whether a picture of a window shows it painted: a window just mapped
// grabs as one flat colour until it has drawn itself.
bool isPainted(const QImage& picture);

}  // namespace wf::test
