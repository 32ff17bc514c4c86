#pragma once
// The user's meeting options, each kept in the user defaults the moment it
// is set: excluded calendars, how many days ahead to list, where notes go,
// the note template and title pattern, the tags and the notes folder.
//
// Every field is a Published value the settings window binds to: read it,
// subscribe to it, set it. The object's will-change signal fires before any
// field changes. A stored value of the wrong type loads as the default and
// is kept under "<key>.backup.undecodable" before the key is first written
// again. Main thread only.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/folder_bookmark.h"
#include "platform/base/published.h"
#include "platform/user_defaults.h"

namespace wf {

enum class MeetingDestination { folder, notion };

inline constexpr MeetingDestination allMeetingDestinations[] = {MeetingDestination::folder,
                                                                MeetingDestination::notion};
// "folder" or "notion".
std::string_view rawValue(MeetingDestination destination);
std::optional<MeetingDestination> meetingDestinationFromRawValue(std::string_view raw);

class MeetingsSettings {
 public:
  static constexpr std::string_view excludedCalendarsKey = "meetings.excludedCalendars";
  static constexpr std::string_view daysAheadKey = "meetings.daysAhead";
  static constexpr std::string_view destinationKey = "meetings.destination";
  static constexpr std::string_view templateKey = "meetings.template";
  static constexpr std::string_view titlePatternKey = "meetings.titlePattern";
  static constexpr std::string_view tagsKey = "meetings.tags";
  // Named after the first kind of folder offered; holds any notes folder.
  static constexpr std::string_view folderBookmarkKey = "meetings.obsidianFolder";

  static constexpr int maxDaysAhead = 7;

  // Loads every field; the bookmark is written back unchanged when present.
  explicit MeetingsSettings(UserDefaults& defaults);
  MeetingsSettings(const MeetingsSettings&) = delete;
  MeetingsSettings& operator=(const MeetingsSettings&) = delete;

  // Fires before any field changes.
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

 private:
  ChangeSignal willChange_;

 public:
  // Calendars whose meetings are not fetched; stored sorted.
  Published<std::set<std::string>> excludedCalendarIDs{{}, &willChange_};
  // Days after today the meetings reach, 0 to 7 (clamped when loaded).
  Published<int> daysAhead{0, &willChange_};
  Published<MeetingDestination> destination{MeetingDestination::folder, &willChange_};
  // The note template and the title pattern that names note files.
  Published<std::string> templateText{{}, &willChange_};
  Published<std::string> titlePattern{{}, &willChange_};
  // Comma-separated, for the template's tags.
  Published<std::string> tags{{}, &willChange_};
  // The notes folder's bookmark data; setting none leaves the stored data.
  Published<std::optional<FolderBookmark::Data>> folderBookmark{std::nullopt, &willChange_};

  // The notes folder's state; none without a bookmark. A folder found at
  // its path but no longer the recorded one renews the stored bookmark.
  std::optional<FolderBookmark::State> folderState();
  // The folder's path when reachable.
  std::optional<std::string> folderPath();

  // `tags` split at ",", pieces trimmed of spaces and tabs, empty ones
  // dropped.
  std::vector<std::string> tagList() const;

 private:
  void saveExcludedCalendarIDs();
  void saveDaysAhead();
  void saveDestination();
  void saveTemplate();
  void saveTitlePattern();
  void saveTags();
  void saveFolderBookmark();
  // Before the first write of a key that held a value of the wrong type.
  void keepUndecodable(std::string_view key);

  UserDefaults& defaults_;
  std::set<std::string, std::less<>> undecodableKeys_;
};

}  // namespace wf
