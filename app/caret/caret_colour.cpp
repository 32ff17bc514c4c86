#include "app/caret/caret_colour.h"

#include "app/caret/colour_contrast.h"
#include "platform/base/json.h"
#include "platform/undecodable_backup.h"

namespace wf {

namespace {

// One row per tone, one column per case in declaration order.
constexpr std::array<RgbColour, 7> shellTones = {0x7C6CF2, 0xF96343, 0xFF8A3D, 0xF2C14E, 0x6FBF8E, 0x2BA59A, 0x4A4A50};
constexpr std::array<RgbColour, 7> lightFillTones = {0xEDEAFD, 0xFEE9E5, 0xFFEFE4, 0xFDF6E6,
                                                 0xEBF6EF, 0xE1F2F1, 0xE6E6E6};
constexpr std::array<RgbColour, 7> lightTextTones = {0x5B4BD6, 0xAE452F, 0x9E5626, 0x83682A,
                                                 0x447557, 0x1E736C, 0x4A4A50};
constexpr std::array<RgbColour, 7> darkFillTones = {0x362F4A, 0x512D24, 0x533622, 0x504226,
                                                    0x334134, 0x243C37, 0x3C3939};
constexpr std::array<RgbColour, 7> darkTextTones = {0xA99FFF, 0xFA8269, 0xFF8F45, 0xF2C14E,
                                                    0x6FBF8E, 0x51B5AC, 0xA8A8AF};
constexpr std::array<RgbColour, 7> switchTrackTones = {0x7C6CF2, 0xF96343, 0x9E5626, 0x83682A,
                                                   0x447557, 0x2BA59A, 0x4A4A50};

constexpr std::array<std::string_view, 7> rawValues = {"iris", "coral", "tangerine", "butter",
                                                        "sage", "teal",  "graphite"};

// The fields in their declared (and written) order.
struct ToneField {
  const char* name;
  RgbColour CaretColour::Tones::*member;
};
constexpr ToneField toneFields[] = {
    {"shell", &CaretColour::Tones::shell},
    {"lightFill", &CaretColour::Tones::lightFill},
    {"lightText", &CaretColour::Tones::lightText},
    {"darkFill", &CaretColour::Tones::darkFill},
    {"darkText", &CaretColour::Tones::darkText},
    {"switchTrack", &CaretColour::Tones::switchTrack},
    {"lightSuccess", &CaretColour::Tones::lightSuccess},
    {"darkSuccess", &CaretColour::Tones::darkSuccess},
    {"lightError", &CaretColour::Tones::lightError},
    {"darkError", &CaretColour::Tones::darkError},
};

bool storedColourIsReadable(const UserDefaults& defaults) {
  auto raw = defaults.string(CaretColour::defaultsKey);
  return raw && CaretColour::fromRawValue(*raw);
}

}  // namespace

std::optional<CaretColour> CaretColour::fromRawValue(std::string_view raw) {
  for (std::size_t i = 0; i < rawValues.size(); ++i)
    if (rawValues[i] == raw) return CaretColour(static_cast<Case>(i));
  return std::nullopt;
}

const std::array<CaretColour, 7>& CaretColour::allCases() {
  static const std::array<CaretColour, 7> cases = {iris, coral, tangerine, butter, sage, teal, graphite};
  return cases;
}

std::string_view CaretColour::rawValue() const { return rawValues[value_]; }

std::string CaretColour::displayName() const {
  std::string name(rawValue());
  name[0] = static_cast<char>(name[0] - 'a' + 'A');  // every raw value starts with an ASCII letter
  return name;
}

CaretColour::Tones CaretColour::tones() const {
  return Tones{
      .shell = shellTones[value_],
      .lightFill = lightFillTones[value_],
      .lightText = lightTextTones[value_],
      .darkFill = darkFillTones[value_],
      .darkText = darkTextTones[value_],
      .switchTrack = switchTrackTones[value_],
      .lightSuccess = lightSuccessTone,
      .darkSuccess = darkSuccessTone,
      .lightError = lightErrorTone,
      .darkError = darkErrorTone,
  };
}

void CaretColour::save(UserDefaults& defaults) const {
  if (defaults.object(defaultsKey) && !storedColourIsReadable(defaults)) backUpUndecodableValue(defaults, defaultsKey);
  defaults.setString(std::string(defaultsKey), std::string(rawValue()));
}

OrderedJson CaretColour::Tones::toJson() const {
  OrderedJson object = OrderedJson::object();
  for (const auto& field : toneFields) object[field.name] = this->*field.member;
  return object;
}

std::expected<std::string, EncodeError> CaretColour::Tones::encode() const { return dumpInOrder(toJson()); }

Decoded<CaretColour::Tones> CaretColour::Tones::fromJson(const Json& object) {
  Tones tones;
  for (const auto& field : toneFields) {
    auto value = requiredMember(object, field.name, decodeInteger<RgbColour>);
    if (!value) return propagate(value);
    tones.*field.member = *value;
  }
  return tones;
}

Decoded<CaretColour::Tones> CaretColour::Tones::decode(std::string_view bytes) {
  auto json = parseJson(bytes);
  if (!json) return propagate(json);
  return fromJson(*json);
}

std::optional<CaretColour::Tones> CaretColour::Tones::load(const UserDefaults& defaults) {
  auto bytes = defaults.data(defaultsKey);
  if (!bytes) return std::nullopt;
  auto tones = decode(*bytes);
  if (!tones || !tonesAreReadable(*tones)) return std::nullopt;
  return *tones;
}

void CaretColour::Tones::save(const std::optional<Tones>& tones, UserDefaults& defaults) {
  if (defaults.object(defaultsKey) && !load(defaults)) backUpUndecodableValue(defaults, defaultsKey);
  if (tones) {
    if (auto bytes = tones->encode()) {
      defaults.setData(std::string(defaultsKey), std::move(*bytes));
      return;
    }
  }
  defaults.remove(defaultsKey);
}

bool tonesAreReadable(const CaretColour::Tones& tones) {
  return contrastRatio(tones.lightText, tones.lightFill) >= 4.5 &&
         contrastRatio(tones.lightText, lightBackground) >= 4.5 &&
         contrastRatio(tones.lightSuccess, lightBackground) >= 4.5 &&
         contrastRatio(tones.lightError, lightBackground) >= 4.5 &&
         contrastRatio(tones.switchTrack, lightBackground) >= 3.0 &&
         contrastRatio(tones.darkText, tones.darkFill) >= 4.5 &&
         contrastRatio(tones.darkText, darkBackground) >= 4.5 &&
         contrastRatio(tones.darkSuccess, darkBackground) >= 4.5 &&
         contrastRatio(tones.darkError, darkBackground) >= 4.5;
}

}  // namespace wf
