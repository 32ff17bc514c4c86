/*
 * Answers which application is in front, brings one back, and announces changes, all by turning a
 * window's client into a RunningApplication. A root property event leads to activeWindowChanged,
 * which filters it, looks up the client and emits; frontmostApplication asks the windows directly
 * instead. Both record the window they saw in windowByProcess_, which activate tries before it
 * searches the window manager's list.
 */
#include "platform/linux/x11_workspace.h"

#include <X11/Xlib.h>
#include <signal.h>

#include <cerrno>

#include "platform/linux/x11_rules/window_classes.h"

namespace wf {

X11Workspace::X11Workspace(X11Windows* windows, DesktopEntries entries)
    : windows_(windows), entries_(std::move(entries)) {
  // Without windows no handler is installed, which is why activeWindowChanged, called from that
  // handler alone, uses windows_ without a check.
  if (!windows_) return;
  X11Connection* connection = &windows_->connection();
  connection->selectRootEvents(PropertyChangeMask);
  const unsigned long activeAtom = connection->atom("_NET_ACTIVE_WINDOW");
  const unsigned long root = connection->root();
  events_ = connection->onEvent([this, activeAtom, root](XEvent& event) {
    if (event.type == PropertyNotify && event.xproperty.window == root && event.xproperty.atom == activeAtom)
      activeWindowChanged();
  });
  connection->watchEvents();
}

RunningApplication X11Workspace::applicationOf(const X11Windows::Client& client) const {
  RunningApplication application;
  application.processIdentifier = client.pid;
  auto entry = entries_.forWindow(client.windowClass, client.instanceName);
  if (entry) {
    application.localizedName = entry->name;
    application.bundleIdentifier = entry->identifier;
  } else if (!client.windowClass.empty()) {
    application.localizedName = client.windowClass;
    application.bundleIdentifier = client.windowClass;
  }
  // Comes last so that a known browser's identifier replaces the one set above, while
  // localizedName stays as it was.
  if (auto browser = WindowClasses::browserBundleIdentifier(client.windowClass))
    application.bundleIdentifier = std::string(*browser);
  return application;
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() const {
  if (!windows_) return std::nullopt;
  auto client = windows_->frontmostClient();
  if (!client) return std::nullopt;
  if (client->pid > 0) windowByProcess_[client->pid] = client->window;
  return applicationOf(*client);
}

bool X11Workspace::isRunning(const RunningApplication& application) const {
  if (application.processIdentifier <= 0) return false;
  // Signal 0 delivers nothing and only tests the process; EPERM means it exists but belongs to
  // another user.
  return ::kill(application.processIdentifier, 0) == 0 || errno == EPERM;
}

std::optional<KnownBrowser> X11Workspace::knownBrowser(const RunningApplication& application) const {
  if (!application.bundleIdentifier) return std::nullopt;
  return WindowClasses::knownBrowser(*application.bundleIdentifier);
}

bool X11Workspace::activate(const RunningApplication& application) {
  if (!windows_ || application.processIdentifier <= 0) return false;
  if (auto it = windowByProcess_.find(application.processIdentifier); it != windowByProcess_.end()) {
    if (windows_->activate(it->second)) return true;
    // The remembered window could not be activated: forget it and look for another one of the same
    // process below.
    windowByProcess_.erase(it);
  }
  for (unsigned long window : windows_->clientList()) {
    auto client = windows_->client(window);
    if (client && client->pid == application.processIdentifier) return windows_->activate(client->window);
  }
  return false;
}

void X11Workspace::activeWindowChanged() {
  auto window = notices_.note(static_cast<std::uint32_t>(windows_->activeWindowProperty()));
  if (!window) return;
  auto client = windows_->client(*window);
  if (!client) return;
  // Recorded before the comparison below, so a switch between two windows of one application emits
  // nothing yet still updates the window activate returns to.
  if (client->pid > 0) windowByProcess_[client->pid] = client->window;
  RunningApplication application = applicationOf(*client);
  if (application == lastAnnounced_) return;
  lastAnnounced_ = application;
  activations_.emit(application);
}

}  // namespace wf
