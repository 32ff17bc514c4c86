/*
 * Checks how the meeting options load, save and find the notes folder, over user defaults held in
 * memory. The tests fill the store with typed values or leave it empty, build the settings on it,
 * and compare the fields with what the store holds afterwards. Building a second settings object
 * on the same store shows what the next launch would load. The folder test uses real directories,
 * since a bookmark tells a folder from another one at the same path.
 */
#include "app/meetings/meetings_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/meetings/meeting_template.h"
#include "platform/base/work_meter.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using Dictionary = PropertyValue::Dictionary;

TEST(MeetingsSettings, StartsWithTheDefaults) {
  InMemoryUserDefaults defaults;
  MeetingsSettings settings(defaults);
  EXPECT_TRUE(settings.excludedCalendarIDs->empty());
  EXPECT_EQ(*settings.daysAhead, 0);
  EXPECT_EQ(*settings.destination, MeetingDestination::folder);
  EXPECT_EQ(*settings.templateText, defaultMeetingTemplate);
  EXPECT_EQ(*settings.titlePattern, "{{date}} - {{title}}");
  EXPECT_EQ(*settings.tags, "");
  // With no bookmark the save that ends the constructor returns early, so the store is still empty
  // at the end.
  EXPECT_FALSE(settings.folderBookmark->has_value());
  EXPECT_FALSE(settings.folderState().has_value());
  EXPECT_FALSE(settings.folderPath().has_value());
  // Loading writes nothing.
  EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
}

TEST(MeetingsSettings, LoadsStoredValuesByTheirRules) {
  struct Case {
    const char* name;
    std::string_view key;
    PropertyValue stored;
    std::function<void(const MeetingsSettings&)> check;
  };
  // Whole numbers are clamped to 0 to 7, a real one loses its fraction (3.9 loads as 3), and a
  // number written as text is not read. A destination in the wrong letter case loads as the
  // folder. Empty text is a value of its own for the template and the pattern. An array with one
  // element that is no string is refused whole, so "a" is not excluded either.
  const Case cases[] = {
      {"DaysAheadAboveSeven", MeetingsSettings::daysAheadKey, PropertyValue::integer(12),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.daysAhead, 7); }},
      {"DaysAheadNegative", MeetingsSettings::daysAheadKey, PropertyValue::integer(-3),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.daysAhead, 0); }},
      {"DaysAheadReal", MeetingsSettings::daysAheadKey, PropertyValue::real(3.9),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.daysAhead, 3); }},
      {"DaysAheadText", MeetingsSettings::daysAheadKey, PropertyValue::string("5"),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.daysAhead, 0); }},
      {"DestinationNotion", MeetingsSettings::destinationKey, PropertyValue::string("notion"),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.destination, MeetingDestination::notion); }},
      {"DestinationCapitalised", MeetingsSettings::destinationKey, PropertyValue::string("Notion"),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.destination, MeetingDestination::folder); }},
      {"EmptyTemplateStaysEmpty", MeetingsSettings::templateKey, PropertyValue::string(""),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.templateText, ""); }},
      {"TemplateOfAnotherType", MeetingsSettings::templateKey, PropertyValue::integer(1),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.templateText, defaultMeetingTemplate); }},
      {"EmptyTitlePatternStaysEmpty", MeetingsSettings::titlePatternKey, PropertyValue::string(""),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.titlePattern, ""); }},
      {"Tags", MeetingsSettings::tagsKey, PropertyValue::string("a, b"),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.tags, "a, b"); }},
      {"ExcludedCalendars", MeetingsSettings::excludedCalendarsKey,
       PropertyValue::array({PropertyValue::string("b"), PropertyValue::string("a")}),
       [](const MeetingsSettings& s) { EXPECT_EQ(*s.excludedCalendarIDs, (std::set<std::string>{"a", "b"})); }},
      {"ExcludedCalendarsNotAllStrings", MeetingsSettings::excludedCalendarsKey,
       PropertyValue::array({PropertyValue::string("a"), PropertyValue::integer(2)}),
       [](const MeetingsSettings& s) { EXPECT_TRUE(s.excludedCalendarIDs->empty()); }},
      {"BookmarkOfAnotherType", MeetingsSettings::folderBookmarkKey, PropertyValue::string("/tmp"),
       [](const MeetingsSettings& s) { EXPECT_FALSE(s.folderBookmark->has_value()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a store with just its one key, so what it loads cannot come from another
    // case.
    InMemoryUserDefaults defaults(Dictionary{{std::string(c.key), c.stored}});
    MeetingsSettings settings(defaults);
    c.check(settings);
    // Nothing loaded is written back over what was stored.
    EXPECT_EQ(defaults.object(c.key), c.stored);
  }
}

// Calendar identifiers another system wrote with their accents decomposed
// are saved in the order of their composed form, each brought to NFC once
// however many comparisons the sort makes.
TEST(MeetingsSettings, DecomposedCalendarIdentifiersAreSavedNormalisingEachOnce) {
  InMemoryUserDefaults defaults;
  MeetingsSettings settings(defaults);
  // "F" makes the order visible: by raw bytes the decomposed identifiers would come before it,
  // while their composed first letter, U+00C8, sorts after it.
  std::set<std::string> identifiers{"F"};
  std::size_t decomposedBytes = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string identifier = "E\u0300te " + std::to_string(i);
    decomposedBytes += identifier.size();
    identifiers.insert(identifier);
  }
  // Started after the identifiers are built, so that it measures only the set and the save it
  // causes.
  WorkMeter meter;
  settings.excludedCalendarIDs.set(identifiers);
  // The 200 identifiers are 1,690 bytes long together, which allows 3,380 steps. Normalising both
  // sides anew in each comparison of the sort would take several times that.
  EXPECT_LE(meter.steps(), 2 * decomposedBytes);
  const auto saved = defaults.stringArray(MeetingsSettings::excludedCalendarsKey);
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), 201u);
  EXPECT_EQ(saved->front(), "F");
  // The numbers sort as text, so "99" comes after "199" and ends the list.
  EXPECT_EQ(saved->back(), "E\u0300te 99");
}

TEST(MeetingsSettings, EverySetterStoresAtOnce) {
  InMemoryUserDefaults defaults;
  MeetingsSettings settings(defaults);
  int willChange = 0;
  auto subscription = settings.onWillChange([&] { ++willChange; });

  settings.excludedCalendarIDs.set({"b", "a", "C"});
  settings.daysAhead.set(12);
  settings.destination.set(MeetingDestination::notion);
  settings.templateText.set("");
  settings.titlePattern.set("{{title}}");
  settings.tags.set(" x ,y");
  // The length is given because the data holds a zero byte, at which a plain literal would end; 8,
  // 1 and 5 bytes make 14.
  settings.folderBookmark.set(std::string("bookmark\0bytes", 14));
  settings.folderBookmark.set(std::nullopt);

  // Stored in sorted order, capitals first, whatever order they were set in.
  EXPECT_EQ(defaults.stringArray(MeetingsSettings::excludedCalendarsKey), (std::vector<std::string>{"C", "a", "b"}));
  // Stored as set; clamped only when loaded again.
  EXPECT_EQ(defaults.integer(MeetingsSettings::daysAheadKey), 12);
  EXPECT_EQ(defaults.string(MeetingsSettings::destinationKey), "notion");
  EXPECT_EQ(defaults.string(MeetingsSettings::templateKey), "");
  EXPECT_EQ(defaults.string(MeetingsSettings::titlePatternKey), "{{title}}");
  EXPECT_EQ(defaults.string(MeetingsSettings::tagsKey), " x ,y");
  // Setting no bookmark keeps the stored one.
  EXPECT_EQ(defaults.data(MeetingsSettings::folderBookmarkKey), std::string("bookmark\0bytes", 14));
  // One signal for each of the eight sets, including the last, which clears the bookmark and
  // stores nothing.
  EXPECT_EQ(willChange, 8);

  // Built on the same store, as at the next launch: the stored 12 is clamped to 7, and the empty
  // template stays empty rather than turning into the default.
  MeetingsSettings reloaded(defaults);
  EXPECT_EQ(*reloaded.daysAhead, 7);
  EXPECT_EQ(*reloaded.destination, MeetingDestination::notion);
  EXPECT_EQ(*reloaded.templateText, "");

  // Removing the key brings the default back at the next launch.
  defaults.remove(MeetingsSettings::templateKey);
  EXPECT_EQ(*MeetingsSettings(defaults).templateText, defaultMeetingTemplate);
}

TEST(MeetingsSettings, AStoredBookmarkIsWrittenBackUnchanged) {
  InMemoryUserDefaults defaults(
      Dictionary{{std::string(MeetingsSettings::folderBookmarkKey), PropertyValue::data("old data")}});
  MeetingsSettings settings(defaults);
  EXPECT_EQ(settings.folderBookmark.value(), std::optional<std::string>("old data"));
  EXPECT_EQ(defaults.data(MeetingsSettings::folderBookmarkKey), "old data");
  // Data in no form we know is stale: the user chooses the folder again.
  EXPECT_EQ(settings.folderState(), FolderBookmark::State::stale());
  EXPECT_FALSE(settings.folderPath().has_value());
}

// None of the three values can be used: text where a number belongs, a destination in the wrong
// letter case, and text where an array belongs.
TEST(MeetingsSettings, AValueOfTheWrongTypeIsKeptBeforeItIsReplaced) {
  InMemoryUserDefaults defaults(Dictionary{
      {std::string(MeetingsSettings::daysAheadKey), PropertyValue::string("three")},
      {std::string(MeetingsSettings::destinationKey), PropertyValue::string("Notion")},
      {std::string(MeetingsSettings::excludedCalendarsKey), PropertyValue::string("a,b")},
  });
  MeetingsSettings settings(defaults);
  settings.daysAhead.set(2);
  // The folder is already the loaded value, because "Notion" was not recognised. Setting it again
  // still writes the key, so the old text has to be kept here as well.
  settings.destination.set(MeetingDestination::folder);
  settings.excludedCalendarIDs.set({"x"});
  EXPECT_EQ(defaults.string("meetings.daysAhead.backup.undecodable"), "three");
  EXPECT_EQ(defaults.string("meetings.destination.backup.undecodable"), "Notion");
  EXPECT_EQ(defaults.string("meetings.excludedCalendars.backup.undecodable"), "a,b");
  EXPECT_EQ(defaults.integer(MeetingsSettings::daysAheadKey), 2);
  // Good values are not copied.
  settings.tags.set("t");
  EXPECT_FALSE(defaults.object("meetings.tags.backup.undecodable"));
}

TEST(MeetingsSettings, TheNotesFolderIsReachableAndARecreatedFolderRenewsItsBookmark) {
  test::TempDir dir;
  const auto folder = dir.mkdir("notes");
  InMemoryUserDefaults defaults;
  MeetingsSettings settings(defaults);
  settings.folderBookmark.set(*FolderBookmark::makeBookmark(folder));
  EXPECT_EQ(settings.folderState(), FolderBookmark::State::reachable(folder));
  EXPECT_EQ(settings.folderPath(), folder);

  // Recreated at the same path: still reachable, and the renewed data is
  // stored in place of the old.
  const auto oldData = defaults.data(MeetingsSettings::folderBookmarkKey);
  // Moved away rather than removed, so the recorded folder still exists under another name while a
  // new one takes its path. The path decides: the state names the new folder, not the moved one.
  std::filesystem::rename(folder, dir / "moved");
  dir.mkdir("notes");
  EXPECT_EQ(settings.folderState(), FolderBookmark::State::reachable(folder));
  // The renewal happened inside the folderState call above, so the store can be compared only
  // after it.
  EXPECT_NE(defaults.data(MeetingsSettings::folderBookmarkKey), oldData);
  EXPECT_EQ(defaults.data(MeetingsSettings::folderBookmarkKey), *settings.folderBookmark.value());
  // The renewed data asks for no further renewal, so one lookup settles it.
  EXPECT_EQ(FolderBookmark::resolve(**settings.folderBookmark).refreshedData, std::nullopt);

  // Now nothing stands at the path, and the state turns stale although a bookmark is still set.
  std::filesystem::remove(folder);
  EXPECT_EQ(settings.folderState(), FolderBookmark::State::stale());
  EXPECT_FALSE(settings.folderPath().has_value());
}

TEST(MeetingsSettings, TagListSplitsAtCommas) {
  InMemoryUserDefaults defaults;
  MeetingsSettings settings(defaults);
  // Empty pieces vanish, so commas and spaces alone give no tags. A tab and a no-break space are
  // trimmed at the ends, while the space inside "one two" stays.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a, b,, c ", {"a", "b", "c"}}, {"", {}}, {" , ,", {}}, {"x,y", {"x", "y"}}, {"\tone two\u00a0", {"one two"}},
  };
  for (const auto& [tags, expected] : cases) {
    SCOPED_TRACE(tags);
    settings.tags.set(tags);
    EXPECT_EQ(settings.tagList(), expected);
  }
}

TEST(MeetingDestination, RawValues) {
  EXPECT_EQ(rawValue(MeetingDestination::folder), "folder");
  EXPECT_EQ(rawValue(MeetingDestination::notion), "notion");
  EXPECT_EQ(meetingDestinationFromRawValue("notion"), MeetingDestination::notion);
  // Names are matched by exact letter case, so a capital gives none instead of a default; falling
  // back to the folder is left to the loading of the settings.
  EXPECT_EQ(meetingDestinationFromRawValue("Folder"), std::nullopt);
}

}  // namespace
}  // namespace wf
