#pragma once
// The caret colour: the accent palette the user picks, each case a set of
// ten tones, with the stored forms through which the application keeps the
// choice and hands it to the widget. The widget builds this file too, so it
// depends on nothing beyond the platform layer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/caret/rgb_colour.h"
#include "platform/base/json_fwd.h"
#include "platform/user_defaults.h"

namespace wf {

class CaretColour {
 public:
  enum Case : std::uint8_t { iris, coral, tangerine, butter, sage, teal, graphite };

  // The ten colours views paint with, each 0xRRGGBB.
  struct Tones {
    RgbColour shell = 0;        // the caret colour itself: swatches, small accent marks
    RgbColour lightFill = 0;    // tinted accent background, light appearance
    RgbColour lightText = 0;    // accent text on lightFill and on white
    RgbColour darkFill = 0;     // tinted accent background, dark appearance
    RgbColour darkText = 0;     // accent text on darkFill and on 0x221E1B
    RgbColour switchTrack = 0;  // switch tint, against white in both appearances
    RgbColour lightSuccess = 0;
    RgbColour darkSuccess = 0;
    RgbColour lightError = 0;
    RgbColour darkError = 0;

    friend bool operator==(const Tones&, const Tones&) = default;

    // The shared-defaults key of terminal-derived tones.
    static constexpr std::string_view defaultsKey = "caretColour.terminalTones.v1";

    // One JSON object with the ten fields as decimal numbers, in field
    // order. All ten are required when decoding; each must be a
    // non-negative integer.
    OrderedJson toJson() const;
    std::expected<std::string, EncodeError> encode() const;
    static Decoded<Tones> fromJson(const Json& object);
    static Decoded<Tones> decode(std::string_view bytes);

    // The data under defaultsKey, decoded; none when it is absent, not
    // data, does not decode or fails tonesAreReadable.
    static std::optional<Tones> load(const UserDefaults& defaults);
    // Writes `tones` as JSON data under defaultsKey, or removes the key for
    // none (and when encoding fails). A stored value that load() would
    // reject is first kept under the undecodable backup key.
    static void save(const std::optional<Tones>& tones, UserDefaults& defaults);
  };

  // The key of the chosen colour, in the standard defaults and mirrored in
  // the app group's suite.
  static constexpr std::string_view defaultsKey = "caretColour.v1";

  constexpr CaretColour(Case value) : value_(value) {}
  constexpr operator Case() const { return value_; }

  // Exactly one of the seven raw values (case-sensitive); none otherwise.
  static std::optional<CaretColour> fromRawValue(std::string_view raw);
  // Every case in declaration order.
  static const std::array<CaretColour, 7>& allCases();

  // The case name: "iris", "coral", ...
  std::string_view rawValue() const;
  std::string_view id() const { return rawValue(); }
  // The raw value with its first letter capitalised: "Iris", "Coral", ...
  std::string displayName() const;
  // The case's preset row with the four fixed status tones.
  Tones tones() const;

  // Writes the raw value as a string under defaultsKey. A stored value that
  // names no case is first kept under the undecodable backup key.
  void save(UserDefaults& defaults) const;

 private:
  Case value_;
};

// The fixed success and error tones every preset shares; the scheme mapping
// falls back to them too.
inline constexpr RgbColour lightSuccessTone = 0x1A7F4B;
inline constexpr RgbColour darkSuccessTone = 0x3DDC84;
inline constexpr RgbColour lightErrorTone = 0xC4302B;
inline constexpr RgbColour darkErrorTone = 0xFF5C5C;

// The window backgrounds the tones are drawn on.
inline constexpr RgbColour lightBackground = 0xFFFFFF;
inline constexpr RgbColour darkBackground = 0x221E1B;

// Whether tones are readable on the backgrounds they are drawn on: accent
// text, success and error at 4.5 or more, the switch track at 3.0 or more
// against white; every bound inclusive. The shell is not tested.
bool tonesAreReadable(const CaretColour::Tones& tones);

}  // namespace wf

template <>
struct std::hash<wf::CaretColour> {
  std::size_t operator()(wf::CaretColour colour) const noexcept {
    return std::hash<int>{}(static_cast<int>(static_cast<wf::CaretColour::Case>(colour)));
  }
};
