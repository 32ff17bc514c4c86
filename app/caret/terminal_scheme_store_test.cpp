#include "app/caret/terminal_scheme_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/diagnostics.h"
#include "platform/fake/fake_directory_watcher.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/file_checks.h"
#include "tests/support/hand_built_binary_plist.h"
#include "tests/support/libplist_array_steps.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using Palette = std::map<int, RgbColour>;

using test::realPath;

const TerminalScheme nord{"Nord", Palette{{1, 0xBF616A}, {2, 0xA3BE8C}, {4, 0x81A1C1}, {5, 0xB48EAD}}, 0x2E3440,
                           0xD8DEE9};
const TerminalScheme plain{"Plain", Palette{{5, 0x1E50A0}}, std::nullopt, std::nullopt};

class TerminalSchemeStoreTest : public testing::Test {
 protected:
  std::unique_ptr<TerminalSchemeStore> makeStore() {
    return std::make_unique<TerminalSchemeStore>(TerminalSchemeStore::Services{
        .defaults = defaults,
        .ghostty =
            [this] {
              ++lookups;
              return GhosttyConfig{home.path(), {}, std::nullopt};
            },
        .directoryWatcher = watcher,
        .mainQueue = scheduler,
        .isOutsideSandbox = [this] { return outsideSandbox; },
    });
  }
  std::string configFolder() const { return realPath(home / ".config/ghostty"); }

  InMemoryUserDefaults defaults;
  FakeDirectoryWatcher watcher;
  ManualScheduler scheduler;
  test::TempDir home;
  bool outsideSandbox = true;
  int lookups = 0;
};

TEST_F(TerminalSchemeStoreTest, StartsFromTheStoredValuesWithoutWritingAnything) {
  nord.save(defaults);
  defaults.setBoolean("terminalScheme.followsGhostty.v1", true);
  auto before = defaults.dictionaryRepresentation();

  auto store = makeStore();
  EXPECT_EQ(store->scheme.value(), nord);
  EXPECT_EQ(store->mapping.value(), TerminalSchemeMapping::map(nord.palette));
  EXPECT_EQ(store->problem.value(), std::nullopt);
  EXPECT_TRUE(store->followsGhostty.value());
  EXPECT_EQ(store->watcher(), nullptr);
  EXPECT_EQ(lookups, 0);  // following starts only when the application asks
  EXPECT_EQ(defaults.dictionaryRepresentation(), before);
}

TEST_F(TerminalSchemeStoreTest, UnusableStoredValuesGiveDefaults) {
  defaults.setData("terminalScheme.v1", TerminalScheme{"Grey", Palette{{1, 1}}, {}, {}}.encode().value());
  defaults.setString("terminalScheme.followsGhostty.v1", "yes");
  auto store = makeStore();
  EXPECT_EQ(store->scheme.value(), std::nullopt);
  EXPECT_EQ(store->mapping.value(), std::nullopt);
  EXPECT_FALSE(store->followsGhostty.value());
}

TEST_F(TerminalSchemeStoreTest, InsideASandboxTheStoredSwitchIsIgnoredAndKept) {
  outsideSandbox = false;
  defaults.setBoolean("terminalScheme.followsGhostty.v1", true);
  auto store = makeStore();
  EXPECT_FALSE(store->followsGhostty.value());
  EXPECT_EQ(defaults.boolean("terminalScheme.followsGhostty.v1"), true);
}

TEST_F(TerminalSchemeStoreTest, SettingTheSchemeSavesAndMapsIt) {
  auto store = makeStore();
  int mappings = 0, changes = 0;
  auto mappingSubscription = store->mapping.subscribe([&](const auto&) { ++mappings; });
  auto changeSubscription = store->willChange.connect([&] { ++changes; });
  mappings = 0;

  store->scheme.set(nord);
  EXPECT_EQ(TerminalScheme::loadSaved(defaults), nord);
  EXPECT_EQ(store->mapping.value(), TerminalSchemeMapping::map(nord.palette));
  EXPECT_EQ(mappings, 1);
  EXPECT_EQ(changes, 2);  // the scheme, then the mapping

  // An equal value writes nothing and does not publish a mapping again.
  defaults.remove("terminalScheme.v1");
  store->scheme.set(nord);
  EXPECT_EQ(defaults.object("terminalScheme.v1"), std::nullopt);
  EXPECT_EQ(mappings, 1);

  // No scheme clears the mapping but keeps the saved scheme for the next
  // start.
  store->scheme.set(plain);
  store->scheme.set(std::nullopt);
  EXPECT_EQ(store->mapping.value(), std::nullopt);
  EXPECT_EQ(TerminalScheme::loadSaved(defaults), plain);
  EXPECT_EQ(makeStore()->scheme.value(), plain);
}

TEST_F(TerminalSchemeStoreTest, AdjustmentNotice) {
  auto store = makeStore();
  EXPECT_EQ(store->adjustmentNotice(), std::nullopt);  // no scheme
  store->scheme.set(plain);                            // readable in light mode, lightened for dark
  EXPECT_EQ(store->adjustmentNotice(), "Plain was lightened in dark mode so the menu stays readable.");
  store->mapping.set(std::nullopt);
  EXPECT_EQ(store->adjustmentNotice(), std::nullopt);  // no mapping
  store->mapping.set(TerminalSchemeMapping::Result{});
  EXPECT_EQ(store->adjustmentNotice(), std::nullopt);  // nothing adjusted
}

TEST_F(TerminalSchemeStoreTest, SwitchingFollowingOnLooksUpAtOnceAndOffStopsWatching) {
  home.write(".config/ghostty/config", "theme = Night");
  home.write(".config/ghostty/themes/Night", "palette = 5=#b48ead\npalette = 4=#81a1c1");
  auto store = makeStore();

  store->followsGhostty.set(true);
  EXPECT_EQ(defaults.boolean("terminalScheme.followsGhostty.v1"), true);
  EXPECT_EQ(lookups, 1);
  ASSERT_TRUE(store->scheme.value());
  EXPECT_EQ(store->scheme.value()->name, "Night");
  EXPECT_EQ(TerminalScheme::loadSaved(defaults)->name, "Night");
  EXPECT_TRUE(store->mapping.value());
  EXPECT_EQ(watcher.liveWatches(),
            (std::vector<std::vector<std::string>>{{configFolder(), configFolder() + "/themes"}}));

  store->followsGhostty.set(true);  // already on: nothing
  EXPECT_EQ(lookups, 1);

  store->followsGhostty.set(false);
  EXPECT_EQ(defaults.boolean("terminalScheme.followsGhostty.v1"), false);
  EXPECT_EQ(store->watcher(), nullptr);
  EXPECT_TRUE(watcher.liveWatches().empty());
  EXPECT_EQ(store->scheme.value()->name, "Night");  // the scheme found last stays
  EXPECT_TRUE(store->mapping.value());
}

TEST_F(TerminalSchemeStoreTest, AFailedLookupKeepsTheSchemeAndSetsTheProblem) {
  nord.save(defaults);
  home.write(".config/ghostty/config", "theme = Missing");
  auto store = makeStore();
  int problems = 0;
  auto subscription = store->problem.subscribe([&](const auto&) { ++problems; });

  store->followGhostty();
  EXPECT_EQ(store->scheme.value(), nord);
  EXPECT_EQ(store->problem.value(), "Ghostty's config doesn't name a theme Wrenfold can read.");
  // No folder is added for the missing theme.
  EXPECT_EQ(watcher.liveWatches(), (std::vector<std::vector<std::string>>{{configFolder()}}));

  store->followGhostty();  // the same problem is not published again
  EXPECT_EQ(problems, 2);
  EXPECT_EQ(watcher.watchesCreated(), 1);  // an unchanged folder list keeps the watch
}

TEST_F(TerminalSchemeStoreTest, AThemeThatWouldFillMemoryIsRefusedLikeADamagedOne) {
  // 151 KB, within a theme file's cap: 128 KiB of data referred to from
  // 20,000 places, which reading would copy to gigabytes.
  const std::string wide = test::binaryPlistReferringTo(test::binaryPlistData(128 << 10), 20000);
  ASSERT_LT(wide.size(), GhosttyConfig::themeFileCap);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a damaged binary theme", wide.substr(0, wide.size() - 1)},
      {"one object in 20,000 places", wide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nord.save(defaults);
    home.write(".config/ghostty/themes/Shared", c.bytes);
    home.write(".config/ghostty/config", "theme = Shared");
    EXPECT_EQ(TerminalScheme::load(c.bytes, "Shared").error(), TerminalSchemeError::unreadable("Shared"));
    auto store = makeStore();
    store->followGhostty();
    EXPECT_EQ(store->scheme.value(), nord);
    EXPECT_EQ(store->problem.value(), std::string(TerminalSchemeStore::ghosttyProblem));
  }
}

TEST_F(TerminalSchemeStoreTest, AThemeWithAQuarterMillionSharedReferencesIsReadWithoutThem) {
  // 250 KB, within a theme file's cap: a working colour file with one more
  // array that refers 250,000 times to one shared true. Read item by item
  // by position, it held up the first answer after start for over a minute;
  // read in one pass, building its values still cost more than libplist's
  // parse. Only the colours are built.
  const std::string wide = test::binaryColourFile(250'000);
  ASSERT_GT(wide.size(), 250'000u);
  ASSERT_LT(wide.size(), GhosttyConfig::themeFileCap);
  auto expected = TerminalScheme::load(test::binaryColourFile(0), "Wide");
  ASSERT_TRUE(expected.has_value());
  ASSERT_EQ(expected->palette.size(), 16u);
  home.write(".config/ghostty/themes/Wide", wide);
  home.write(".config/ghostty/config", "theme = Wide");
  auto store = makeStore();

  const std::uint64_t before = test::libplistArraySteps();
  store->followsGhostty.set(true);
  const std::uint64_t steps = test::libplistArraySteps() - before;
  EXPECT_EQ(store->scheme.value(), *expected);
  EXPECT_EQ(store->problem.value(), std::nullopt);
  EXPECT_EQ(steps, 0u);
}

TEST_F(TerminalSchemeStoreTest, EveryReportedChangeQueuesOneFullLookup) {
  std::string config = home.write(".config/ghostty/config", "palette = 5=#111111");
  auto store = makeStore();
  store->followsGhostty.set(true);
  EXPECT_EQ(store->scheme.value()->palette.at(5), 0x111111u);

  home.write(".config/ghostty/config", "palette = 5=#222222");
  EXPECT_EQ(watcher.change(realPath(config)), 1);
  EXPECT_EQ(lookups, 1);  // not inside the watcher's report
  scheduler.runUntilIdle();
  EXPECT_EQ(lookups, 2);
  EXPECT_EQ(store->scheme.value()->palette.at(5), 0x222222u);
  EXPECT_EQ(store->scheme.value()->name, "Ghostty");

  // Following switched off while a lookup is queued: it does nothing.
  watcher.change(realPath(config));
  store->followsGhostty.set(false);
  scheduler.runUntilIdle();
  EXPECT_EQ(lookups, 2);
}

TEST_F(TerminalSchemeStoreTest, AQueuedLookupOutlivedByItsStoreDoesNothing) {
  std::string config = home.write(".config/ghostty/config", "palette = 5=#111111");
  auto store = makeStore();
  store->followsGhostty.set(true);
  watcher.change(realPath(config));
  store.reset();
  EXPECT_TRUE(watcher.liveWatches().empty());
  scheduler.runUntilIdle();
  EXPECT_EQ(lookups, 1);
}

TEST_F(TerminalSchemeStoreTest, AThemeAddedLaterIsFoundThroughTheWatchedFolders) {
  home.write(".config/ghostty/config", "theme = Night");
  auto store = makeStore();
  store->followsGhostty.set(true);
  EXPECT_EQ(store->problem.value(), std::string(TerminalSchemeStore::ghosttyProblem));
  EXPECT_EQ(watcher.liveWatches(), (std::vector<std::vector<std::string>>{{configFolder()}}));

  // The themes folder appears: a change of the configuration folder, after
  // which the themes folder is watched too.
  home.mkdir(".config/ghostty/themes");
  EXPECT_EQ(watcher.change(configFolder() + "/themes"), 1);
  scheduler.runUntilIdle();
  EXPECT_EQ(watcher.liveWatches(),
            (std::vector<std::vector<std::string>>{{configFolder(), configFolder() + "/themes"}}));

  home.write(".config/ghostty/themes/Night", "palette = 5=#b48ead");
  EXPECT_EQ(watcher.change(configFolder() + "/themes/Night"), 1);
  scheduler.runUntilIdle();
  EXPECT_EQ(store->problem.value(), std::nullopt);
  EXPECT_EQ(store->scheme.value()->name, "Night");
  EXPECT_EQ(watcher.liveWatches(),
            (std::vector<std::vector<std::string>>{{configFolder(), configFolder() + "/themes"}}));
}

TEST_F(TerminalSchemeStoreTest, NothingToWatchMeansNoWatch) {
  auto store = makeStore();
  store->followsGhostty.set(true);
  EXPECT_EQ(store->problem.value(), std::string(TerminalSchemeStore::ghosttyProblem));
  EXPECT_EQ(store->watcher(), nullptr);
  EXPECT_EQ(watcher.watchesCreated(), 0);
}

TEST_F(TerminalSchemeStoreTest, AnUnreadableStoredSwitchIsKeptBeforeItIsOverwritten) {
  defaults.setString("terminalScheme.followsGhostty.v1", "on");
  auto store = makeStore();
  DiagnosticCapture capture;
  store->followsGhostty.set(true);
  EXPECT_EQ(defaults.string("terminalScheme.followsGhostty.v1.backup.undecodable"), "on");
  EXPECT_EQ(defaults.boolean("terminalScheme.followsGhostty.v1"), true);
}

}  // namespace
}  // namespace wf
