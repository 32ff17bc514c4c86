#pragma once
// A session-wide keyboard event tap: every key down, key up and modifier
// change of the login session passes through our callback on the main thread
// before any application sees it, and the callback decides whether the event
// goes on or is swallowed.
//
// Key codes are macOS virtual key codes and flags the AppKit modifier bits,
// here and in all logic; a real keyboard backend translates at this seam.
#include <cstdint>
#include <functional>
#include <memory>

namespace wf {

// Modifier flag bits of a key event.
namespace ModifierFlag {
inline constexpr std::uint64_t capsLock = 1ull << 16;   // 0x10000
inline constexpr std::uint64_t shift = 1ull << 17;      // 0x20000
inline constexpr std::uint64_t control = 1ull << 18;    // 0x40000
inline constexpr std::uint64_t option = 1ull << 19;     // 0x80000
inline constexpr std::uint64_t command = 1ull << 20;    // 0x100000
inline constexpr std::uint64_t numericPad = 1ull << 21;  // 0x200000
inline constexpr std::uint64_t help = 1ull << 22;       // 0x400000
inline constexpr std::uint64_t function = 1ull << 23;   // 0x800000
}  // namespace ModifierFlag

// Marks events that this application synthesised (see KeySynthesizer); a
// key a person typed carries 0.
inline constexpr std::int64_t syntheticKeyEventMarker = 0x5746'4B45'5953;

// The event types the tap sees. The two "disabled" types are not keys: the
// system sends them after it switched the tap off (the callback took too
// long, or user input disabled it); the tap stays off until enabled again.
enum class KeyEventType : std::uint32_t {
  keyDown = 10,
  keyUp = 11,
  flagsChanged = 12,
  tapDisabledByTimeout = 0xFFFFFFFEu,
  tapDisabledByUserInput = 0xFFFFFFFFu,
};

struct KeyEvent {
  KeyEventType type = KeyEventType::keyDown;
  std::uint16_t keyCode = 0;
  bool isAutoRepeat = false;
  std::uint64_t flags = 0;
  // Seconds on the steady clock (the same clock as the main queue's delays).
  double timestamp = 0;
  // syntheticKeyEventMarker for events we posted ourselves, else 0.
  std::int64_t marker = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The callback's answer: let the event continue, or swallow it.
enum class TapDecision { pass, swallow };

class EventTap {
 public:
  using Callback = std::function<TapDecision(const KeyEvent&)>;

  // An installed tap. Destroying it removes the tap; no callback runs after
  // that, and a callback may destroy its own tap.
  class Tap {
   public:
    virtual ~Tap() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
  };

  virtual ~EventTap() = default;

  // Whether this session lets us watch and swallow keys at all: the answer
  // behind the Accessibility trust test on systems without such a
  // permission. No tap exists while it is false.
  virtual bool canInterceptKeys() const = 0;

  // Installs an active filter at the head of the session's keyboard events
  // (key down, key up, flags changed), enabled, delivering on the main
  // thread. Null when the system refuses (no permission, no keyboard
  // backend).
  virtual std::unique_ptr<Tap> createSessionKeyTap(Callback callback) = 0;

  // Whether the key is down in the hardware's own state, whatever taps did
  // with its events.
  virtual bool isKeyPhysicallyDown(std::uint16_t keyCode) const = 0;
};

}  // namespace wf
