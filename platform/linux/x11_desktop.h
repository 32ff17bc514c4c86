#pragma once
// The desktop seams' Linux backends, made together over one X11 connection
// (the composition root builds one after the QApplication and hands its
// seams on): the keyboard tap, key synthesis, the clipboard, the
// workspace, the Accessibility check and the Caps Lock remap. Without an
// X11 display every one still exists: no tap can be made, no key typed, the
// workspace knows no frontmost application, the remap and the
// Accessibility check say an X11 session is needed.
//
// The remap follows keymap changes by itself. Its restore is the exit
// hook: the key interceptor's stop calls it, and so must the path that
// ends the application on SIGINT or SIGTERM (the application's ordinary
// termination stops the interceptor). A crash leaves
// the saved key behind, and the next start restores it first.
//
// Main thread only.
#include <memory>
#include <string>

#include "platform/accessibility.h"
#include "platform/caps_lock_remap.h"
#include "platform/clock.h"
#include "platform/event_tap.h"
#include "platform/key_synthesis.h"
#include "platform/main_queue.h"
#include "platform/pasteboard.h"
#include "platform/workspace.h"

namespace wf {

class X11Connection;
class X11Keyboard;
class X11Windows;
class X11EventTap;
class X11KeySynthesizer;
class QtPasteboard;
class X11SelectionChanges;
class X11SelectionReader;
class X11Workspace;
class X11Accessibility;
class XkbCapsLockKeyAccess;
class XkbCapsLockRemap;

class X11Desktop {
 public:
  struct Services {
    // Also times the waits for other programs' selections.
    const Clock& clock;
    // For the restore of the primary selection after a terminal's paste.
    MainQueue& mainQueue;
    // Where the Caps Lock key is saved while remapped (SavedCapsLockKeys).
    std::string keymapFolder;
    // The display to open; empty: $DISPLAY.
    std::string displayName = {};
  };

  explicit X11Desktop(Services services);
  ~X11Desktop();
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  EventTap& eventTap();
  KeySynthesizer& keySynthesizer();
  Pasteboard& pasteboard();
  // The primary selection; holds nothing and takes nothing without X11.
  Pasteboard& primarySelection();
  Workspace& workspace();
  Accessibility& accessibility();
  CapsLockRemap& capsLockRemap();

  // Null without an X11 display.
  X11Connection* connection() { return connection_.get(); }
  X11Keyboard* keyboard() { return keyboard_.get(); }
  X11Windows* windows() { return windows_.get(); }

 private:
  std::unique_ptr<X11Connection> connection_;
  std::unique_ptr<X11Keyboard> keyboard_;
  std::unique_ptr<X11Windows> windows_;
  std::unique_ptr<X11SelectionChanges> clipboardChanges_;
  std::unique_ptr<X11SelectionChanges> primaryChanges_;
  std::unique_ptr<X11SelectionReader> selectionReader_;
  std::unique_ptr<QtPasteboard> pasteboard_;
  std::unique_ptr<QtPasteboard> primarySelection_;
  std::unique_ptr<X11EventTap> eventTap_;
  std::unique_ptr<X11KeySynthesizer> keySynthesizer_;
  std::unique_ptr<X11Workspace> workspace_;
  std::unique_ptr<X11Accessibility> accessibility_;
  std::unique_ptr<XkbCapsLockKeyAccess> keyAccess_;
  std::unique_ptr<XkbCapsLockRemap> remap_;
  Subscription mappingWatch_;
};

}  // namespace wf
