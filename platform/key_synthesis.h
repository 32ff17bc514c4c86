#pragma once
// Synthetic key presses posted into the login session, as if typed.
//
// Each event is made from an event source whose state decides the modifier
// flags it starts with; the caller may replace the flags before posting.
// Where an event is posted decides who sees it: at `hid` it enters before
// the session event tap (our own tap sees it like a typed key); at
// `annotatedSession` it enters past the tap, so our tap never sees it.
// Every event we make carries syntheticKeyEventMarker.
//
// Key codes are macOS virtual key codes and flags the AppKit modifier bits.
// Main thread only.
#include <cstdint>
#include <optional>

#include "platform/event_tap.h"
#include "platform/pasteboard_reads.h"

namespace wf {

enum class KeyEventSourceState {
  hidSystem,        // the hardware's modifier state
  combinedSession,  // the session's combined modifier state
};

enum class KeyPostLocation { hid, annotatedSession };

struct SyntheticKeyEvent {
  KeyEventSourceState source = KeyEventSourceState::hidSystem;
  std::uint16_t keyCode = 0;
  bool keyDown = true;
  std::uint64_t flags = 0;  // starts as the source's modifier state
  std::int64_t marker = syntheticKeyEventMarker;
  // The pasteboard reads of the action posting the key, for a synthesizer
  // that reads a pasteboard to make the keystroke (on X11 a terminal's copy
  // and paste go through the primary selection): they share the action's
  // time. Which action posts a key is no part of the key.
  PasteboardReads reads;

  friend bool operator==(const SyntheticKeyEvent& a, const SyntheticKeyEvent& b) {
    return a.source == b.source && a.keyCode == b.keyCode && a.keyDown == b.keyDown && a.flags == b.flags &&
           a.marker == b.marker;
  }
};

class KeySynthesizer {
 public:
  virtual ~KeySynthesizer() = default;

  // Makes a key-down or key-up event from a source with the given state;
  // absent when the system cannot make it.
  virtual std::optional<SyntheticKeyEvent> makeKeyEvent(KeyEventSourceState source, std::uint16_t keyCode,
                                                        bool keyDown) = 0;

  // Posts the event; nothing is reported.
  virtual void post(const SyntheticKeyEvent& event, KeyPostLocation location) = 0;
};

}  // namespace wf
