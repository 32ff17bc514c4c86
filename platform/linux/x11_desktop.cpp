/*
 * Builds the backends from the connection upwards and takes them down in the opposite order. They
 * are joined by raw pointers, references and callbacks into one another, so each must be destroyed
 * before what it uses. A failed connection is not an error here: its text goes to the
 * accessibility check, and the other backends are built with null pointers or empty functions.
 */
#include "platform/linux/x11_desktop.h"

#include "platform/linux/x11_rules/desktop_entries.h"
#include "platform/linux/qt_pasteboard.h"
#include "platform/linux/x11_accessibility.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_event_tap.h"
#include "platform/linux/x11_key_synthesizer.h"
#include "platform/linux/x11_keyboard.h"
#include "platform/linux/x11_selection_changes.h"
#include "platform/linux/x11_selection_reader.h"
#include "platform/linux/x11_windows.h"
#include "platform/linux/x11_workspace.h"
#include "platform/linux/xkb_caps_lock_key_access.h"
#include "platform/linux/x11_rules/xkb_caps_lock_remap.h"

namespace wf {

X11Desktop::X11Desktop(Services services) {
  std::string noDisplay;
  if (auto opened = X11Connection::open(services.displayName)) {
    connection_ = std::move(*opened);
    keyboard_ = std::make_unique<X11Keyboard>(*connection_, services.clock);
    windows_ = std::make_unique<X11Windows>(*connection_);
  } else {
    noDisplay = opened.error().description();
  }
  QtPasteboard::ServerTime serverTime;
  QtPasteboard::ServerChanges clipboardChanges;
  QtPasteboard::ServerChanges primaryChanges;
  if (connection_) {
    // Stays an empty function without a connection. The lambdas here hold raw pointers, so the
    // pasteboards that receive them must go before the connection and the watchers. X timestamps
    // are 32 bits wide, though Xlib passes them as unsigned long.
    serverTime = [connection = connection_.get()] { return std::uint32_t(connection->serverTime()); };
    clipboardChanges_ = X11SelectionChanges::watch(*connection_, "CLIPBOARD");
    primaryChanges_ = X11SelectionChanges::watch(*connection_, "PRIMARY");
    // A watch can come back null even with a connection; the pasteboard then gets an empty
    // function instead of a counter.
    if (clipboardChanges_) clipboardChanges = [changes = clipboardChanges_.get()] { return changes->count(); };
    if (primaryChanges_) primaryChanges = [changes = primaryChanges_.get()] { return changes->count(); };
    selectionReader_ = std::make_unique<X11SelectionReader>(*connection_, services.clock);
  }
  // The time source is copied here because the primary selection's pasteboard below still needs
  // it, and takes it by move.
  pasteboard_ = std::make_unique<QtPasteboard>(serverTime, QtPasteboard::Selection::clipboard, clipboardChanges,
                                               selectionReader_.get());
  primarySelection_ = std::make_unique<QtPasteboard>(std::move(serverTime), QtPasteboard::Selection::primary,
                                                     primaryChanges, selectionReader_.get());
  eventTap_ = std::make_unique<X11EventTap>(keyboard_.get());
  keySynthesizer_ = std::make_unique<X11KeySynthesizer>(X11KeySynthesizer::Services{
      keyboard_.get(), windows_.get(), *pasteboard_, *primarySelection_, services.mainQueue});
  workspace_ = std::make_unique<X11Workspace>(windows_.get(), DesktopEntries(DesktopEntries::foldersFromEnvironment()));
  accessibility_ = std::make_unique<X11Accessibility>(keyboard_.get(), noDisplay, X11Accessibility::isWaylandSession());
  if (connection_) keyAccess_ = std::make_unique<XkbCapsLockKeyAccess>(*connection_);
  // Made even without key access, with a null pointer and an empty display name, so that
  // capsLockRemap() has an object to return.
  remap_ = std::make_unique<XkbCapsLockRemap>(keyAccess_.get(),
                                              SavedCapsLockKeys(services.keymapFolder, ProcessIdentity::current()),
                                              connection_ ? connection_->displayName() : std::string());
  // Subscribed last, because the handler dereferences remap_.
  if (keyboard_) mappingWatch_ = keyboard_->onMappingChanged([this](bool) { remap_->keyboardMappingChanged(); });
}

// Mirrors the constructor and must be extended with it. It has to be defined in this file, since
// the header only forward-declares the types its unique_ptrs own.
X11Desktop::~X11Desktop() {
  // Dropped first, so that no mapping change can reach a remap that is already gone.
  mappingWatch_.reset();
  // The keymap goes back before the connection closes.
  remap_.reset();
  keyAccess_.reset();
  accessibility_.reset();
  workspace_.reset();
  keySynthesizer_.reset();
  eventTap_.reset();
  primarySelection_.reset();
  pasteboard_.reset();
  selectionReader_.reset();
  primaryChanges_.reset();
  clipboardChanges_.reset();
  windows_.reset();
  keyboard_.reset();
  connection_.reset();
}

// The constructor makes these seven objects on every path, so the dereferences hold without a
// display as well.
EventTap& X11Desktop::eventTap() { return *eventTap_; }
KeySynthesizer& X11Desktop::keySynthesizer() { return *keySynthesizer_; }
Pasteboard& X11Desktop::pasteboard() { return *pasteboard_; }
Pasteboard& X11Desktop::primarySelection() { return *primarySelection_; }
Workspace& X11Desktop::workspace() { return *workspace_; }
Accessibility& X11Desktop::accessibility() { return *accessibility_; }
CapsLockRemap& X11Desktop::capsLockRemap() { return *remap_; }

}  // namespace wf
