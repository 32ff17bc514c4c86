// Settings persistence: reading the settings at creation, the write effect
// of each published setting, loading and migrating the shortcut list and
// the picker groups, the caret colours and their mirror for the widget.
#include <string>

#include "app/core/app_state.h"
#include "app/keys/stored_shortcut_list.h"
#include "app/picker/stored_picker_groups.h"
#include "platform/base/diagnostics.h"
#include "platform/undecodable_backup.h"

namespace wf {

namespace {

// A stored value of the expected type, or none; a value of another type is
// backed up before the setting is first written again.
template <class T>
std::optional<T> readOrBackUp(UserDefaults& defaults, std::string_view key,
                              std::optional<T> (UserDefaults::*read)(std::string_view) const) {
  if (!defaults.object(key)) return std::nullopt;
  auto value = (defaults.*read)(key);
  if (!value) backUpUndecodableValue(defaults, key);
  return value;
}

// The colour a stored raw value names; iris for none or an unknown one.
CaretColour caretColourOrIris(const std::optional<std::string>& raw) {
  if (!raw) return CaretColour::iris;
  return CaretColour::fromRawValue(*raw).value_or(CaretColour::iris);
}

}  // namespace

void AppState::readSettings() {
  UserDefaults& defaults = services_.defaults;
  // "Absent or not a Bool" gives the default: a text "no" is not false.
  isActive.setInitial(readOrBackUp(defaults, isActiveKey, &UserDefaults::boolean).value_or(true));
  dateFormat.setInitial(
      readOrBackUp(defaults, dateFormatKey, &UserDefaults::string).value_or(std::string(defaultDateFormat)));
  timeFormat.setInitial(
      readOrBackUp(defaults, timeFormatKey, &UserDefaults::string).value_or(std::string(defaultTimeFormat)));
  // The system's registration is the truth, so the switch never claims
  // something the next login would not do.
  launchAtLogin.setInitial(services_.loginItems.isRegistered());

  auto appearanceText = readOrBackUp(defaults, appearanceKey, &UserDefaults::string);
  auto storedAppearance = appearanceText ? appAppearanceFromRawValue(*appearanceText) : std::nullopt;
  if (appearanceText && !storedAppearance) backUpUndecodableValue(defaults, appearanceKey);
  appearance.setInitial(storedAppearance.value_or(AppAppearance::system));

  // An unknown colour text is backed up by CaretColour::save on the next
  // write.
  caretColour_.setInitial(caretColourOrIris(defaults.string(CaretColour::defaultsKey)));
  matchesTerminal.setInitial(readOrBackUp(defaults, matchesTerminalKey, &UserDefaults::boolean).value_or(false));
  showsNextMeetingInMenuBar.setInitial(
      readOrBackUp(defaults, showsNextMeetingInMenuBarKey, &UserDefaults::boolean).value_or(false));
  showsCaretMessages.setInitial(
      readOrBackUp(defaults, showsCaretMessagesKey, &UserDefaults::boolean).value_or(true));
}

void AppState::installWriteEffects() {
  UserDefaults& defaults = services_.defaults;
  isActive.onDidSet([this, &defaults](const bool&) { defaults.setBoolean(isActiveKey, *isActive); });
  shortcuts.onDidSet([this](const std::vector<Shortcut>&) { saveShortcuts(); });
  dateFormat.onDidSet([this, &defaults](const std::string&) {
    defaults.setString(dateFormatKey, *dateFormat);
    applyFormatsToShortcuts();
  });
  timeFormat.onDidSet([this, &defaults](const std::string&) {
    defaults.setString(timeFormatKey, *timeFormat);
    applyFormatsToShortcuts();
  });
  launchAtLogin.onDidSet([this](const bool&) {
    LoginItems& items = services_.loginItems;
    auto changed = *launchAtLogin ? items.registerApplication() : items.unregisterApplication();
    if (!changed) logLine("Launch at login error: " + changed.error().description());
  });
  appearance.onDidSet(
      [this, &defaults](const AppAppearance&) { defaults.setString(appearanceKey, std::string(rawValue(*appearance))); });
  matchesTerminal.onDidSet([this, &defaults](const bool&) {
    defaults.setBoolean(matchesTerminalKey, *matchesTerminal);
    publishCaretColourToWidget();
  });
  showsNextMeetingInMenuBar.onDidSet(
      [this, &defaults](const bool&) { defaults.setBoolean(showsNextMeetingInMenuBarKey, *showsNextMeetingInMenuBar); });
  showsCaretMessages.onDidSet(
      [this, &defaults](const bool&) { defaults.setBoolean(showsCaretMessagesKey, *showsCaretMessages); });
  pickerGroups.onDidSet([this](const std::vector<PickerGroup>&) { savePickerGroups(); });
}

// ---- The shortcut list ----

void AppState::migrateAndLoadShortcuts() {
  UserDefaults& defaults = services_.defaults;
  // Lists stored by older versions are kept as they were, once.
  const std::int64_t storedVersion = defaults.integer(shortcutsVersionKey).value_or(0);
  if (storedVersion < shortcutsVersion) {
    if (auto bytes = defaults.data(shortcutsKey))
      defaults.setData("shortcuts.backup.v" + std::to_string(storedVersion), std::move(*bytes));
    defaults.setInteger(shortcutsVersionKey, shortcutsVersion);
  }

  loadShortcuts();

  // Built-in rows the stored list lacks are added at every launch.
  auto builtIn = Shortcut::defaultShortcuts(*dateFormat, *timeFormat, dictation_->includeDictation());
  if (shortcuts->empty()) {
    shortcuts.setInitial(std::move(builtIn));
    saveShortcuts();
    return;
  }
  auto merged = Shortcut::mergingNewDefaults(builtIn, *shortcuts);
  if (merged != *shortcuts) {
    shortcuts.setInitial(std::move(merged));
    saveShortcuts();
  }
}

void AppState::loadShortcuts() {
  UserDefaults& defaults = services_.defaults;
  auto stored = defaults.object(shortcutsKey);
  if (!stored) return;
  // A value that is not data does not decode either.
  const std::string* bytes = stored->asData();
  auto decoded = bytes ? StoredShortcutList::decode(*bytes) : std::unexpected(DecodeError{});
  if (!decoded) {
    backUpUndecodableValue(defaults, shortcutsKey);
    return;
  }
  shortcuts.setInitial(std::move(*decoded));
  saveShortcuts();
}

void AppState::saveShortcuts() {
  if (auto bytes = StoredShortcutList::encode(*shortcuts)) services_.defaults.setData(shortcutsKey, std::move(*bytes));
}

void AppState::applyFormatsToShortcuts() {
  std::vector<Shortcut> updated = *shortcuts;
  for (Shortcut& shortcut : updated) {
    if (shortcut.action.as<ShortcutAction::InsertDate>())
      shortcut.action = ShortcutAction::insertDate(*dateFormat);
    else if (shortcut.action.as<ShortcutAction::InsertTime>())
      shortcut.action = ShortcutAction::insertTime(*timeFormat);
  }
  shortcuts.set(std::move(updated));
}

// ---- The picker groups ----

void AppState::migrateAndLoadPickerGroups() {
  loadPickerGroups();
  if (pickerGroups->empty()) {
    pickerGroups.setInitial(PickerGroup::migrateSnippets(*shortcuts));
    savePickerGroups();
  }
  auto ensured = PickerGroup::ensureBuiltInPrompts(*pickerGroups);
  if (ensured != *pickerGroups) {
    pickerGroups.setInitial(std::move(ensured));
    savePickerGroups();
  }
  for (const PickerGroup& group : *pickerGroups) {
    if (group.groupType != PickerGroupType::snippets || !group.isBuiltIn) continue;
    auto withPicker = Shortcut::ensuringSnippetPicker(*shortcuts, group.id, snippetPickerKeyCode);
    if (withPicker != *shortcuts) {
      shortcuts.setInitial(std::move(withPicker));
      saveShortcuts();
    }
    break;
  }
}

void AppState::loadPickerGroups() {
  UserDefaults& defaults = services_.defaults;
  auto stored = defaults.object(pickerGroupsKey);
  if (!stored) return;
  // A value that is not data does not decode either.
  const std::string* bytes = stored->asData();
  auto decoded = bytes ? StoredPickerGroups::decode(*bytes) : std::unexpected(DecodeError{});
  if (!decoded) {
    backUpUndecodableValue(defaults, pickerGroupsKey);
    return;
  }
  pickerGroups.setInitial(std::move(*decoded));
  savePickerGroups();
}

void AppState::savePickerGroups() {
  if (auto bytes = StoredPickerGroups::encode(*pickerGroups))
    services_.defaults.setData(pickerGroupsKey, std::move(*bytes));
}

// ---- Caret colours ----

CaretColour::Tones AppState::caretColours() const {
  if (*matchesTerminal) {
    if (const auto& mapping = *terminalSchemes_.mapping) return mapping->tones;
  }
  return caretColour_->tones();
}

void AppState::setCaretColour(CaretColour colour) {
  caretColour_.set(colour);
  colour.save(services_.defaults);
  publishCaretColourToWidget();
}

void AppState::publishCaretColourToWidget() {
  UserDefaults* shared = services_.sharedDefaults;
  if (!shared) return;
  std::optional<CaretColour::Tones> tones;
  if (*matchesTerminal) {
    if (const auto& mapping = *terminalSchemes_.mapping) tones = mapping->tones;
  }
  if (caretColourOrIris(shared->string(CaretColour::defaultsKey)) == *caretColour_) {
    auto storedTones = CaretColour::Tones::load(*shared);
    if (!storedTones && !tones) return;
    if (storedTones && tones && *storedTones == *tones) return;
  }
  caretColour_->save(*shared);
  CaretColour::Tones::save(tones, *shared);
  services_.widgetCenter.reloadAllTimelines();
}

void AppState::defaultsSaveFailed() {
  if (defaultsSaveFailureShown_) return;
  defaultsSaveFailureShown_ = true;
  markFailure();
  showFeedback(CaretFeedback::error("Couldn't save your settings"));
}

void AppState::settingsFileWasDamaged() {
  if (damagedSettingsShown_) return;
  damagedSettingsShown_ = true;
  markFailure();
  showFeedback(CaretFeedback::error("Settings were damaged and reset"));
}

}  // namespace wf
