#include "widget/notebook_widget_provider.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/temp_dir.h"
#include "widget/test_notebook_file.h"

namespace wf {
namespace {

using test::timelineStart;
using test::timelineTexts;

// Seven notes: "n7" is the newest, "n3" is highlighted.
std::string sevenNotes() {
  std::vector<NotebookEntry> entries;
  for (int n = 1; n <= 7; ++n) entries.push_back(test::numberedEntry(n, "n" + std::to_string(n), 100.0 * n, n == 3));
  return test::notebookFileOf(entries);
}

// Tones that pass the readability test: a preset's.
CaretColour::Tones readableTones() {
  auto tones = CaretColour(CaretColour::sage).tones();
  tones.shell = 0x123456;
  return tones;
}

// Records every key read, to show what a call touches.
class RecordingDefaults final : public UserDefaults {
 public:
  std::optional<PropertyValue> object(std::string_view key) const override {
    reads.emplace_back(key);
    return inner.object(key);
  }
  void set(std::string_view key, PropertyValue value) override { inner.set(key, std::move(value)); }
  void remove(std::string_view key) override { inner.remove(key); }
  std::expected<void, UserDefaultsFlushError> flush() override { return {}; }
  PropertyValue::Dictionary dictionaryRepresentation() const override { return inner.dictionaryRepresentation(); }

  InMemoryUserDefaults inner;
  mutable std::vector<std::string> reads;
};

class NotebookWidgetProviderTest : public testing::Test {
 protected:
  NotebookWidgetProvider provider(std::optional<std::string> container, const UserDefaults* defaults) {
    return NotebookWidgetProvider(clock, NotebookWidgetSources{std::move(container), defaults});
  }

  ManualScheduler clock{timelineStart};
  test::TempDir folder;
  InMemoryUserDefaults defaults;
};

TEST_F(NotebookWidgetProviderTest, EachFamilyKeepsItsCount) {
  folder.write("notebook.json", sevenNotes());
  auto widget = provider(folder.path(), &defaults);
  struct Case {
    WidgetFamily family;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {WidgetFamily::systemSmall, {"n7"}},
      {WidgetFamily::systemMedium, {"n7", "n6", "n5"}},
      {WidgetFamily::systemLarge, {"n3", "n7", "n6", "n5", "n4", "n2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(familyName(c.family));
    EXPECT_EQ(timelineTexts(widget.makeNotebookTimelineEntry(c.family)), c.shown);
    EXPECT_EQ(timelineTexts(widget.snapshot(c.family)), c.shown);
  }
}

TEST_F(NotebookWidgetProviderTest, TimelineHoldsOneEntryDueAgainAfterFifteenMinutes) {
  folder.write("notebook.json", sevenNotes());
  auto widget = provider(folder.path(), &defaults);
  clock.advance(12.5);
  auto timeline = widget.timeline(WidgetFamily::systemMedium);
  ASSERT_EQ(timeline.entries.size(), 1u);
  EXPECT_EQ(timeline.entries[0].date, timelineStart.adding(12.5));
  EXPECT_EQ(timeline.reloadDate, timelineStart.adding(12.5 + 900));
  EXPECT_EQ(timelineTexts(timeline.entries[0]), (std::vector<std::string>{"n7", "n6", "n5"}));
}

TEST_F(NotebookWidgetProviderTest, PlaceholderReadsNothing) {
  folder.write("notebook.json", sevenNotes());
  RecordingDefaults recording;
  recording.inner.setString("caretColour.v1", "teal");
  auto entry = provider(folder.path(), &recording).placeholder();
  EXPECT_TRUE(recording.reads.empty());
  EXPECT_EQ(entry.date, timelineStart);
  EXPECT_TRUE(entry.entries.empty());
  EXPECT_EQ(entry.caretColour, CaretColour::iris);
  EXPECT_EQ(entry.terminalTones, std::nullopt);
}

TEST_F(NotebookWidgetProviderTest, UnusableNotebookFilesGiveNoEntries) {
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&)> arrange;
  };
  const Case cases[] = {
      {"missing", [](const test::TempDir&) {}},
      {"zero bytes", [](const test::TempDir& dir) { dir.write("notebook.json", ""); }},
      {"empty object", [](const test::TempDir& dir) { dir.write("notebook.json", "{}"); }},
      {"cut off half-way", [](const test::TempDir& dir) { dir.write("notebook.json", sevenNotes().substr(0, 90)); }},
      {"a folder in its place", [](const test::TempDir& dir) { dir.mkdir("notebook.json"); }},
      {"a dangling link", [](const test::TempDir& dir) {
         ASSERT_EQ(::symlink((dir / "gone.json").c_str(), (dir / "notebook.json").c_str()), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir container;
    c.arrange(container);
    auto entry = provider(container.path(), &defaults).makeNotebookTimelineEntry(WidgetFamily::systemLarge);
    EXPECT_TRUE(entry.entries.empty());
    EXPECT_EQ(entry.date, timelineStart);
  }
}

TEST_F(NotebookWidgetProviderTest, NoContainerStillTakesColoursFromTheSuite) {
  defaults.setString("caretColour.v1", "coral");
  auto entry = provider(std::nullopt, &defaults).makeNotebookTimelineEntry(WidgetFamily::systemMedium);
  EXPECT_TRUE(entry.entries.empty());
  EXPECT_EQ(entry.date, timelineStart);
  EXPECT_EQ(entry.caretColour, CaretColour::coral);
}

TEST_F(NotebookWidgetProviderTest, CaretColourAndTonesFromTheSharedDefaults) {
  const auto tones = readableTones();
  auto unreadable = tones;
  unreadable.lightText = unreadable.lightFill;
  struct Case {
    const char* name;
    std::function<void(UserDefaults&)> arrange;
    CaretColour colour;
    std::optional<CaretColour::Tones> tones;
  };
  const Case cases[] = {
      {"a colour's name", [](UserDefaults& d) { d.setString("caretColour.v1", "teal"); }, CaretColour::teal,
       std::nullopt},
      {"a capitalised name is no name", [](UserDefaults& d) { d.setString("caretColour.v1", "Teal"); },
       CaretColour::iris, std::nullopt},
      {"an empty string", [](UserDefaults& d) { d.setString("caretColour.v1", ""); }, CaretColour::iris,
       std::nullopt},
      {"absent", [](UserDefaults&) {}, CaretColour::iris, std::nullopt},
      {"not a string", [](UserDefaults& d) { d.setInteger("caretColour.v1", 5); }, CaretColour::iris, std::nullopt},
      {"readable terminal tones",
       [&](UserDefaults& d) {
         d.setString("caretColour.v1", "butter");
         d.setData("caretColour.terminalTones.v1", *tones.encode());
       },
       CaretColour::butter, tones},
      {"unreadable terminal tones", [&](UserDefaults& d) { d.setData("caretColour.terminalTones.v1", *unreadable.encode()); },
       CaretColour::iris, std::nullopt},
      {"tones that do not decode", [](UserDefaults& d) { d.setData("caretColour.terminalTones.v1", "{\"shell\":1}"); },
       CaretColour::iris, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InMemoryUserDefaults suite;
    c.arrange(suite);
    auto entry = provider(folder.path(), &suite).makeNotebookTimelineEntry(WidgetFamily::systemSmall);
    EXPECT_EQ(entry.caretColour, c.colour);
    EXPECT_EQ(entry.terminalTones, c.tones);
  }
}

TEST_F(NotebookWidgetProviderTest, NoSuiteGivesIrisWithoutTones) {
  folder.write("notebook.json", sevenNotes());
  auto entry = provider(folder.path(), nullptr).makeNotebookTimelineEntry(WidgetFamily::systemSmall);
  EXPECT_EQ(entry.caretColour, CaretColour::iris);
  EXPECT_EQ(entry.terminalTones, std::nullopt);
  EXPECT_EQ(timelineTexts(entry), std::vector<std::string>{"n7"});
}

}  // namespace
}  // namespace wf
