#include "app/caret/ghostty_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/base/file_path.h"
#include "tests/support/file_checks.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using Palette = std::map<int, RgbColour>;

using test::realPath;

// A home folder with Ghostty's configuration folder at ~/.config/ghostty.
class GhosttyConfigTest : public testing::Test {
 protected:
  GhosttyConfig config(GhosttyConfig::Environment environment = {}) const {
    return GhosttyConfig{home.path(), std::move(environment), resources};
  }
  std::string writeConfig(const std::string& name, const std::string& text) const {
    return home.write(".config/ghostty/" + name, text);
  }
  std::string writeTheme(const std::string& name, const std::string& text) const {
    return home.write(".config/ghostty/themes/" + name, text);
  }

  test::TempDir home;
  std::optional<std::string> resources;
};

TEST_F(GhosttyConfigTest, ConfigurationFolderAndFiles) {
  struct Case {
    const char* name;
    GhosttyConfig::Environment environment;
    std::string folder;
  };
  const Case cases[] = {
      {"no XDG_CONFIG_HOME", {}, home / ".config/ghostty"},
      {"absolute XDG_CONFIG_HOME", {{"XDG_CONFIG_HOME", "/x"}}, "/x/ghostty"},
      {"trailing slash", {{"XDG_CONFIG_HOME", "/x/"}}, "/x/ghostty"},
      // As everywhere else here: only an absolute path counts.
      {"empty XDG_CONFIG_HOME", {{"XDG_CONFIG_HOME", ""}}, home / ".config/ghostty"},
      {"relative XDG_CONFIG_HOME", {{"XDG_CONFIG_HOME", "x"}}, home / ".config/ghostty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ghostty = config(c.environment);
    EXPECT_EQ(ghostty.configDirectories(), std::vector<std::string>{c.folder});
    EXPECT_EQ(ghostty.configFiles(), (std::vector<std::string>{c.folder + "/config", c.folder + "/config.ghostty"}));
  }
}

TEST_F(GhosttyConfigTest, ThemeName) {
  struct Case {
    const char* text;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"theme = Night", "Night"},
      {"theme = Night\ntheme = Paper", "Paper"},
      {"theme = Night\ntheme =", std::nullopt},  // an empty last line cancels earlier ones
      {"font-size = 12", std::nullopt},
      {"theme = light:Paper,dark:Night", "Night"},
      {"theme = dark:Night,light:Paper", "Night"},
      {"theme = light:Paper", "Paper"},
      {"theme = dark: Night", " Night"},  // the text after ":" is not trimmed
      {"theme = light:A,light:B", "B"},
      {"theme = ,, light:Paper ,", "Paper"},
      {"theme = sepia:Old,Other", "sepia:Old,Other"},
      {"theme = \"Catppuccin Mocha\"", "Catppuccin Mocha"},
      {"theme = dark:", ""},
      {"Theme = Night", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GhosttyConfig::themeName(c.text), c.name);
  }
}

TEST_F(GhosttyConfigTest, ThemeFileLookup) {
  resources = home.mkdir("ghostty-app/share/ghostty");
  std::string mine = home.write("themes/mine.conf", "palette = 5=#111111");
  std::string own = writeTheme("Mine", "palette = 5=#222222");
  std::string shipped = home.write("ghostty-app/share/ghostty/themes/Mine", "palette = 5=#333333");
  std::string onlyShipped = home.write("ghostty-app/share/ghostty/themes/Shipped", "palette = 5=#444444");
  std::string nested = writeTheme("sub/Deep", "palette = 5=#555555");
  auto ghostty = config();

  EXPECT_EQ(ghostty.themePath("~/themes/mine.conf"), mine);
  EXPECT_EQ(ghostty.themePath(mine), mine);
  EXPECT_EQ(ghostty.themePath("Mine"), own);  // the user's themes come first
  EXPECT_EQ(ghostty.themePath("Shipped"), onlyShipped);
  EXPECT_EQ(ghostty.themePath("sub/Deep"), nested);
  EXPECT_EQ(ghostty.themePath("Missing"), std::nullopt);
  EXPECT_EQ(ghostty.themePath("~/themes/missing.conf"), std::nullopt);
  EXPECT_EQ(ghostty.themePath("/nowhere/at/all"), std::nullopt);
  // A path is not looked up in the themes folders.
  EXPECT_EQ(ghostty.themePath("~/Mine"), std::nullopt);

  resources.reset();
  EXPECT_EQ(config().themePath("Shipped"), std::nullopt);
}

TEST_F(GhosttyConfigTest, LaterFilesOverrideEarlierOnes) {
  writeTheme("Night", "palette = 5=#010101");
  writeTheme("Paper", "palette = 5=#020202");
  writeConfig("config", "theme = Night\n");
  EXPECT_EQ(config().loadTheme().scheme->name, "Night");
  writeConfig("config.ghostty", "theme = Paper");  // no final newline: the files are joined with one
  auto loaded = config().loadTheme();
  EXPECT_EQ(loaded.scheme->name, "Paper");
  EXPECT_EQ(loaded.file, home / ".config/ghostty/themes/Paper");
}

TEST_F(GhosttyConfigTest, TheConfigurationsOwnColoursAreLaidOverTheTheme) {
  writeTheme("Night", "palette = 4=#000044\npalette = 5=#000055\nbackground = #000000\nforeground = #eeeeee");
  writeConfig("config", "palette = 5=#ff0000\npalette = 9=#990000\nforeground = #ffffff\ntheme = Night");
  auto loaded = config().loadTheme();
  ASSERT_TRUE(loaded.scheme);
  EXPECT_EQ(*loaded.scheme, (TerminalScheme{"Night", Palette{{4, 0x000044}, {5, 0xFF0000}, {9, 0x990000}}, 0x000000,
                                            0xFFFFFF}));
}

TEST_F(GhosttyConfigTest, LookupOutcomes) {
  resources = home.mkdir("resources");
  home.write("resources/themes/Catppuccin Mocha", "palette = 4=#89b4fa\nbackground = #1e1e2e");
  home.write("themes/mine.conf", "palette = 5=#123456");
  home.write("themes/Night.yml", "palette = 5=#222222");
  writeTheme("Hopscotch.256", "palette = 5=#c85e7c");
  writeTheme("Dead", "background = #000000");
  writeTheme("Big", "palette = 5=#ffffff\n" + std::string(GhosttyConfig::themeFileCap, '#'));
  writeTheme("Bytes", "palette = 5=#ffffff\n\xff");
  home.mkdir(".config/ghostty/themes/Folder");
  ASSERT_EQ(::mkfifo((home / ".config/ghostty/themes/Pipe").c_str(), 0600), 0);

  struct Case {
    const char* name;
    std::string config;
    std::optional<TerminalScheme> scheme;
  };
  const Case cases[] = {
      {"a theme from Ghostty's resources", "theme = Catppuccin Mocha",
       TerminalScheme{"Catppuccin Mocha", Palette{{4, 0x89B4FA}}, 0x1E1E2E, std::nullopt}},
      {"a theme path keeps its extension in the name", "theme = ~/themes/mine.conf",
       TerminalScheme{"mine.conf", Palette{{5, 0x123456}}, std::nullopt, std::nullopt}},
      // Named as the same file imported directly would be.
      {"a dot in a theme's name stays", "theme = Hopscotch.256",
       TerminalScheme{"Hopscotch.256", Palette{{5, 0xC85E7C}}, std::nullopt, std::nullopt}},
      {"a scheme file's extension goes", "theme = ~/themes/Night.yml",
       TerminalScheme{"Night", Palette{{5, 0x222222}}, std::nullopt, std::nullopt}},
      {"palette lines alone, with an accent", "palette = 4=#0000ff\nbackground = #101010",
       TerminalScheme{"Ghostty", Palette{{4, 0x0000FF}}, 0x101010, std::nullopt}},
      {"palette lines alone, without an accent", "palette = 1=#ff0000", std::nullopt},
      {"background alone", "background = #101010", std::nullopt},
      {"no configuration text", "", std::nullopt},
      {"a missing theme does not fall back to the own colours", "palette = 5=#ff0000\ntheme = Missing",
       std::nullopt},
      {"a theme without palette lines", "theme = Dead", std::nullopt},
      {"a theme over the size cap", "theme = Big", std::nullopt},
      {"a theme that is not UTF-8", "theme = Bytes", std::nullopt},
      {"a theme that is a folder", "theme = Folder", std::nullopt},
      {"a theme that is a pipe is not read", "theme = Pipe", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeConfig("config", c.config);
    auto loaded = config().loadTheme();
    EXPECT_EQ(loaded.scheme, c.scheme);
    if (!c.scheme) {
      EXPECT_EQ(loaded.file, std::nullopt);
    } else if (loaded.file) {
      EXPECT_EQ(loaded.scheme->name,
                TerminalScheme::load(test::readFile(*loaded.file), lastPathComponent(*loaded.file))->name);
    }
  }
}

TEST_F(GhosttyConfigTest, UnreadableConfigurationFilesAreSkipped) {
  writeTheme("Night", "palette = 5=#010101");
  writeTheme("Paper", "palette = 5=#020202");
  writeConfig("config", "theme = Night");
  writeConfig("config.ghostty", "theme = Paper\n\xff\xfe");  // not UTF-8
  EXPECT_EQ(config().loadTheme().scheme->name, "Night");

  writeConfig("config.ghostty", "theme = Paper\n" + std::string(GhosttyConfig::configFileCap, ' '));
  EXPECT_EQ(config().loadTheme().scheme->name, "Night");

  ::unlink((home / ".config/ghostty/config.ghostty").c_str());
  ASSERT_EQ(::mkfifo((home / ".config/ghostty/config.ghostty").c_str(), 0600), 0);
  EXPECT_EQ(config().loadTheme().scheme->name, "Night");
}

TEST_F(GhosttyConfigTest, LinkedFilesAreFollowedAndTheirFoldersWatched) {
  std::string dotfiles = home.mkdir("dotfiles");
  home.write("dotfiles/ghostty-config", "theme = Linked");
  home.write("dotfiles/themes/Linked", "palette = 5=#abcdef");
  home.mkdir(".config/ghostty/themes");
  ASSERT_EQ(::symlink((dotfiles + "/ghostty-config").c_str(), (home / ".config/ghostty/config").c_str()), 0);
  ASSERT_EQ(::symlink((dotfiles + "/themes/Linked").c_str(), (home / ".config/ghostty/themes/Linked").c_str()), 0);

  auto ghostty = config();
  auto loaded = ghostty.loadTheme();
  ASSERT_TRUE(loaded.scheme);
  EXPECT_EQ(loaded.scheme->palette.at(5), 0xABCDEFu);
  EXPECT_EQ(loaded.file, home / ".config/ghostty/themes/Linked");

  // Each folder on its own, links resolved, in order, no duplicates.
  std::string real = realPath(home.path());
  EXPECT_EQ(ghostty.foldersToWatch(loaded.file),
            (std::vector<std::string>{real + "/.config/ghostty", real + "/.config/ghostty/themes", real + "/dotfiles",
                                      real + "/dotfiles/themes"}));
  EXPECT_EQ(ghostty.foldersToWatch(std::nullopt),
            (std::vector<std::string>{real + "/.config/ghostty", real + "/.config/ghostty/themes", real + "/dotfiles"}));
}

TEST_F(GhosttyConfigTest, FoldersToWatch) {
  EXPECT_TRUE(config().foldersToWatch(std::nullopt).empty());  // nothing exists yet

  std::string real = realPath(home.path());
  home.mkdir(".config/ghostty");
  EXPECT_EQ(config().foldersToWatch(std::nullopt), std::vector<std::string>{real + "/.config/ghostty"});

  std::string theme = home.write("elsewhere/Theme", "palette = 5=#ffffff");
  home.mkdir(".config/ghostty/themes");
  EXPECT_EQ(config().foldersToWatch(theme), (std::vector<std::string>{real + "/.config/ghostty",
                                                                      real + "/.config/ghostty/themes",
                                                                      real + "/elsewhere"}));
}

TEST(GhosttyResources, FromTheEnvironmentOrBesideTheProgramOnPath) {
  test::TempDir dir;
  std::string program = dir.write("opt/ghostty/bin/ghostty", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  dir.mkdir("bin");
  ASSERT_EQ(::symlink(program.c_str(), (dir / "bin/ghostty").c_str()), 0);
  std::string notExecutable = dir.write("plain/ghostty", "");
  std::string realOpt = realPath(dir / "opt");

  struct Case {
    const char* name;
    GhosttyConfig::Environment environment;
    std::optional<std::string> resources;
  };
  const Case cases[] = {
      {"GHOSTTY_RESOURCES_DIR", {{"GHOSTTY_RESOURCES_DIR", "/usr/share/ghostty"}, {"PATH", dir / "bin"}},
       "/usr/share/ghostty"},
      {"the program's link resolved", {{"PATH", dir / "plain:" + dir / "none:" + dir / "bin"}},
       realOpt + "/ghostty/share/ghostty"},
      {"an empty GHOSTTY_RESOURCES_DIR", {{"GHOSTTY_RESOURCES_DIR", ""}, {"PATH", dir / "opt/ghostty/bin"}},
       realOpt + "/ghostty/share/ghostty"},
      {"relative PATH entries are skipped", {{"PATH", "bin"}}, std::nullopt},
      {"not installed", {{"PATH", dir / "plain"}}, std::nullopt},
      {"no PATH", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GhosttyConfig::fromEnvironment("/home/someone", c.environment).appResources, c.resources);
  }
}

TEST(GhosttySandbox, FollowingIsOffInsideAnAppSandbox) {
  EXPECT_TRUE(GhosttyConfig::isOutsideSandbox({}));
  EXPECT_TRUE(GhosttyConfig::isOutsideSandbox({{"HOME", "/home/someone"}}));
  EXPECT_FALSE(GhosttyConfig::isOutsideSandbox({{"APP_SANDBOX_CONTAINER_ID", "com.wrenfold.app"}}));
}

}  // namespace
}  // namespace wf
