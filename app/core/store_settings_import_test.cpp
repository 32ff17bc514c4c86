/*
 * Runs the import of the store edition's settings against in-memory defaults and checks which keys
 * come across, how folder bookmarks are renewed and when the existing defaults must stay as they
 * are. The input is either the fixture file or a small property list written to a temporary
 * folder. One test goes on to build an AppState from the imported defaults, which shows that the
 * copied values are in the form the controller reads.
 */
#include "app/core/store_settings_import.h"

#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"
#include "app/picker/prompts_folder.h"
#include "platform/base/folder_bookmark.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// The store edition's preferences of a user who set a snippet, formats, a
// colour, dictation, meeting options and prompt folders (see the fixture).
const std::string fixture = std::string(WF_FIXTURES_DIR) + "/store-edition/com.wrenfold.app.plist";

// The path depends on HOME alone. The bundle identifier appears in it twice, as the container's
// folder and as the file's name.
TEST(StoreSettingsImport, ThePreferencesFileIsInTheStoreEditionsContainer) {
  auto paths = Paths::fromEnvironment([](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return "/home/ada";
    return std::nullopt;
  });
  EXPECT_EQ(StoreSettingsImport::storeEditionPreferencesPath(paths),
            "/home/ada/Library/Containers/com.wrenfold.app/Data/Library/Preferences/com.wrenfold.app.plist");
}

TEST(StoreSettingsImport, WhichKeysAreCopied) {
  // The first nine are matched by their whole name, the rest by prefix. The bare "meetings."
  // passes because nothing is required after the dot.
  for (const char* key : {"shortcuts", "shortcutsVersion", "dateFormat", "timeFormat", "pickerGroups",
                          "caretColour.v1", "caretColour.matchesTerminal.v1", "terminalScheme.v1", "dictationEnabled",
                          "meetings.template", "meetings.", "prompts.folders"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(StoreSettingsImport::isImportableStoreKey(key));
  }
  // Near misses matter here: "meetings" lacks the dot of the prefix, and "caretColour.v2" differs
  // from a listed key in its last character.
  for (const char* key : {"isActive", "appearance", "showsCaretMessages", "meetings", "menuSections.v1",
                          "mcp.connections", "welcome.shown.v1", "caretColour.v2"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(StoreSettingsImport::isImportableStoreKey(key));
  }
}

TEST(StoreSettingsImport, TheFixtureIsCopiedWithFreshBookmarks) {
  InMemoryUserDefaults defaults;
  EXPECT_TRUE(StoreSettingsImport::importStoreSettingsIfNeeded(defaults, fixture));
  EXPECT_EQ(defaults.boolean("storeSettingsImport.v1"), true);
  EXPECT_EQ(defaults.string("dateFormat"), "dd.MM.yyyy");
  EXPECT_EQ(defaults.string("timeFormat"), "HH:mm:ss");
  EXPECT_EQ(defaults.string("caretColour.v1"), "sage");
  EXPECT_EQ(defaults.object("dictationEnabled"), PropertyValue::boolean(true));
  EXPECT_EQ(defaults.object("shortcutsVersion"), PropertyValue::integer(13));
  EXPECT_EQ(defaults.object("meetings.daysAhead"), PropertyValue::integer(3));
  EXPECT_EQ(defaults.string("meetings.template"), "# {{title}}");
  EXPECT_TRUE(defaults.data("shortcuts"));
  // Neither this key nor the next is listed or has an importable prefix, so both must be absent
  // whatever the file holds.
  EXPECT_FALSE(defaults.object("isActive"));
  EXPECT_FALSE(defaults.object("NSNavLastRootDirectory"));

  // A bookmark that records a folder is made again for it, so it resolves.
  auto notes = defaults.data("meetings.obsidianFolder");
  ASSERT_TRUE(notes);
  // A bookmark can be renewed only for a folder that is reachable now, so the test relies on /tmp,
  // and on /usr below, which a Linux system has.
  EXPECT_EQ(FolderBookmark::resolve(*notes).state, FolderBookmark::State::reachable("/tmp"));
  // One of another system records no folder and is copied as it was.
  EXPECT_EQ(defaults.data("prompts.folder")->substr(0, 4), "book");
  auto folders = PromptsFolder::decodeList(defaults.data("prompts.folders").value());
  ASSERT_TRUE(folders);
  ASSERT_EQ(folders->size(), 1u);
  // Renewing a list decodes it, replaces the bookmark in each entry and encodes it again; the
  // entry's id has to survive that.
  EXPECT_EQ((*folders)[0].id.string(), "2D7C5E1A-9B3F-4C8D-A1E2-5F6071829304");
  EXPECT_EQ(FolderBookmark::resolve((*folders)[0].bookmark).state, FolderBookmark::State::reachable("/usr"));
}

TEST(StoreSettingsImport, TheControllerStartsFromTheImportedSettings) {
  test::AppStateHarness h;
  // The import comes before build(), because the AppState takes its settings from these defaults
  // when it is made.
  StoreSettingsImport::importStoreSettingsIfNeeded(h.defaults, fixture);
  AppState& state = h.build();
  EXPECT_EQ(*state.dateFormat, "dd.MM.yyyy");
  EXPECT_EQ(state.caretColour(), CaretColour::sage);
  EXPECT_EQ((*state.shortcuts)[0].label, "Sign-off");
  // The snippet became the built-in snippets group.
  ASSERT_FALSE(state.pickerGroups->empty());
  EXPECT_EQ((*state.pickerGroups)[0].items.size(), 1u);
}

// Each case must return false and change nothing but the guard key. The first two stop before the
// file is read, which is why they can use the good fixture: only the state of the defaults can
// hold the import back. The other three start from empty defaults and fail on the file.
TEST(StoreSettingsImport, OnlyOnceAndNeverOverAnExistingInstallation) {
  struct Case {
    const char* name;
    std::function<void(InMemoryUserDefaults&)> arrange;
    std::string file;
  };
  test::TempDir dir;
  // For the existing installation an empty list is enough, since the import asks only whether
  // "shortcuts" is present, not what it holds.
  const std::vector<Case> cases = {
      {"attempted before", [](InMemoryUserDefaults& d) { d.setBoolean("storeSettingsImport.v1", true); }, fixture},
      {"an existing installation", [](InMemoryUserDefaults& d) { d.setData("shortcuts", "[]"); }, fixture},
      {"no preferences file", [](InMemoryUserDefaults&) {}, dir / "missing.plist"},
      {"a file that is not a property list", [](InMemoryUserDefaults&) {}, dir.write("bad.plist", "hello")},
      {"a property list that is not a dictionary", [](InMemoryUserDefaults&) {},
       dir.write("array.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array><string>shortcuts</string>"
                 "</array></plist>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InMemoryUserDefaults defaults;
    c.arrange(defaults);
    const auto before = defaults.dictionaryRepresentation();
    EXPECT_FALSE(StoreSettingsImport::importStoreSettingsIfNeeded(defaults, c.file));
    auto after = defaults.dictionaryRepresentation();
    // The guard key is taken out of both snapshots because the import may add it, and in the first
    // case it was there beforehand.
    after.erase("storeSettingsImport.v1");
    auto expected = before;
    expected.erase("storeSettingsImport.v1");
    EXPECT_EQ(after, expected);
    // The guard is set even when the file is missing or unreadable, so a failed import is not
    // tried again at the next start.
    EXPECT_EQ(defaults.boolean("storeSettingsImport.v1"), true);
  }
}

TEST(StoreSettingsImport, APromptFolderListThatIsNotJsonIsCopiedUnchanged) {
  test::TempDir dir;
  // The data element is the base64 form of the bytes "not json", which the prompt-folder decoder
  // rejects.
  const std::string file = dir.write(
      "prefs.plist",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
      "<key>prompts.folders</key><data>bm90IGpzb24=</data>"
      "<key>meetings.template</key><string>T</string>"
      "<key>isActive</key><true/>"
      "</dict></plist>");
  InMemoryUserDefaults defaults;
  EXPECT_TRUE(StoreSettingsImport::importStoreSettingsIfNeeded(defaults, file));
  // When the list does not decode, no renewed version exists and the entry keeps its original
  // bytes. The other keys are still copied, so the import counts as done.
  EXPECT_EQ(defaults.data("prompts.folders"), "not json");
  EXPECT_EQ(defaults.string("meetings.template"), "T");
  EXPECT_FALSE(defaults.object("isActive"));
}

}  // namespace
}  // namespace wf
