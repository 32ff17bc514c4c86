/*
 * Loads the meeting options from the user defaults and writes each one back when it is set. The
 * constructor fills the fields first and attaches the saving handlers afterwards, so loading
 * stores nothing but a bookmark already there. Each save first has keepUndecodable put aside a
 * stored value that could not be read, then overwrites the key. A folder lookup can write too, as
 * a renewed bookmark goes through the same setter.
 */
#include "app/meetings/meetings_settings.h"

#include <algorithm>

#include "app/meetings/meeting_template.h"
#include "platform/base/text.h"
#include "platform/undecodable_backup.h"

namespace wf {

std::string_view rawValue(MeetingDestination destination) {
  switch (destination) {
    case MeetingDestination::folder: return "folder";
    case MeetingDestination::notion: return "notion";
  }
  return "folder";
}

// Letter case counts: "Notion" matches nothing and gives none.
std::optional<MeetingDestination> meetingDestinationFromRawValue(std::string_view raw) {
  for (auto destination : allMeetingDestinations) {
    if (rawValue(destination) == raw) return destination;
  }
  return std::nullopt;
}

MeetingsSettings::MeetingsSettings(UserDefaults& defaults) : defaults_(defaults) {
  // Present under the key but not usable: kept aside before the key is
  // first written again.
  const auto noteUndecodable = [&](std::string_view key, bool decoded) {
    // An absent key is not noted, as there is nothing to keep.
    if (!decoded && defaults_.object(key)) undecodableKeys_.emplace(key);
  };

  const auto excluded = defaults_.stringArray(excludedCalendarsKey);
  noteUndecodable(excludedCalendarsKey, excluded.has_value());
  if (excluded) excludedCalendarIDs.setInitial({excluded->begin(), excluded->end()});

  const auto days = defaults_.integer(daysAheadKey);
  noteUndecodable(daysAheadKey, days.has_value());
  // Clamped while still 64 bits wide, so a huge stored number becomes 7 instead of being cut to
  // some other int.
  daysAhead.setInitial(static_cast<int>(std::clamp<std::int64_t>(days.value_or(0), 0, maxDaysAhead)));

  const auto destinationText = defaults_.string(destinationKey);
  // Text that names no destination counts as undecodable, just like a value of another type.
  const auto storedDestination = destinationText ? meetingDestinationFromRawValue(*destinationText) : std::nullopt;
  noteUndecodable(destinationKey, storedDestination.has_value());
  destination.setInitial(storedDestination.value_or(MeetingDestination::folder));

  const auto storedTemplate = defaults_.string(templateKey);
  noteUndecodable(templateKey, storedTemplate.has_value());
  // A stored empty template is a value and stays empty; the default is only for an absent or
  // unreadable one.
  templateText.setInitial(storedTemplate.value_or(std::string(defaultMeetingTemplate)));

  const auto storedPattern = defaults_.string(titlePatternKey);
  noteUndecodable(titlePatternKey, storedPattern.has_value());
  titlePattern.setInitial(storedPattern.value_or(std::string(defaultTitlePattern)));

  const auto storedTags = defaults_.string(tagsKey);
  noteUndecodable(tagsKey, storedTags.has_value());
  tags.setInitial(storedTags.value_or(""));

  const auto bookmark = defaults_.data(folderBookmarkKey);
  noteUndecodable(folderBookmarkKey, bookmark.has_value());
  folderBookmark.setInitial(bookmark);

  excludedCalendarIDs.onDidSet([this](const auto&) { saveExcludedCalendarIDs(); });
  daysAhead.onDidSet([this](const auto&) { saveDaysAhead(); });
  destination.onDidSet([this](const auto&) { saveDestination(); });
  templateText.onDidSet([this](const auto&) { saveTemplate(); });
  titlePattern.onDidSet([this](const auto&) { saveTitlePattern(); });
  tags.onDidSet([this](const auto&) { saveTags(); });
  folderBookmark.onDidSet([this](const auto&) { saveFolderBookmark(); });

  // The bookmark goes through its setter's write, as the last field.
  saveFolderBookmark();
}

void MeetingsSettings::keepUndecodable(std::string_view key) {
  if (auto found = undecodableKeys_.find(key); found != undecodableKeys_.end()) {
    backUpUndecodableValue(defaults_, key);
    // Forgetting the key makes the backup happen once; a later save would otherwise copy a good
    // value over the one kept.
    undecodableKeys_.erase(found);
  }
}

void MeetingsSettings::saveExcludedCalendarIDs() {
  std::vector<std::string> sorted(excludedCalendarIDs->begin(), excludedCalendarIDs->end());
  stableSortCanonically(sorted);
  keepUndecodable(excludedCalendarsKey);
  defaults_.setStringArray(excludedCalendarsKey, sorted);
}

void MeetingsSettings::saveDaysAhead() {
  keepUndecodable(daysAheadKey);
  // Written as set: 12 is stored as 12 and becomes 7 at the next load.
  defaults_.setInteger(daysAheadKey, *daysAhead);
}

void MeetingsSettings::saveDestination() {
  keepUndecodable(destinationKey);
  defaults_.setString(destinationKey, std::string(rawValue(*destination)));
}

void MeetingsSettings::saveTemplate() {
  keepUndecodable(templateKey);
  defaults_.setString(templateKey, *templateText);
}

void MeetingsSettings::saveTitlePattern() {
  keepUndecodable(titlePatternKey);
  defaults_.setString(titlePatternKey, *titlePattern);
}

void MeetingsSettings::saveTags() {
  keepUndecodable(tagsKey);
  defaults_.setString(tagsKey, *tags);
}

void MeetingsSettings::saveFolderBookmark() {
  // Setting none removes nothing: the stored folder stays.
  if (!folderBookmark->has_value()) return;
  keepUndecodable(folderBookmarkKey);
  defaults_.setData(folderBookmarkKey, **folderBookmark);
}

std::optional<FolderBookmark::State> MeetingsSettings::folderState() {
  if (!folderBookmark->has_value()) return std::nullopt;
  auto resolution = FolderBookmark::resolve(**folderBookmark);
  // Going through set stores the renewed data by way of the handler and tells subscribers, so
  // merely asking for the state can change the field.
  if (resolution.refreshedData) folderBookmark.set(std::move(resolution.refreshedData));
  return resolution.state;
}

std::optional<std::string> MeetingsSettings::folderPath() {
  auto state = folderState();
  if (!state || !state->isReachable()) return std::nullopt;
  return *state->path();
}

std::vector<std::string> MeetingsSettings::tagList() const {
  std::vector<std::string> list;
  // "a, b,, c " gives "a", "b" and "c"; the piece between the two commas is empty and dropped.
  for (auto piece : splitOn(*tags, ",")) {
    auto tag = trimSpacesAndTabs(piece);
    if (!tag.empty()) list.emplace_back(tag);
  }
  return list;
}

}  // namespace wf
