// The built wrenfold-widget program, run as a person or a script would run
// it: renderings of a HOME's notebook into PNG files, and its command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include "platform/base/files.h"
#include "platform/posix/plist_user_defaults.h"
#include "platform/posix/posix_process_runner.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// Gives each test a fresh temporary HOME, so the program reads only the notebook the test put
// there, if it put one.
class WidgetProgramTest : public testing::Test {
 protected:
  ExitStatus run(std::vector<std::string> arguments) {
    // env takes NAME=VALUE words up to the first word without an equals sign, which is the
    // program; so these go in front of the program's own arguments.
    arguments.insert(arguments.begin(), {"HOME=" + home.path(), "LC_ALL=C.UTF-8", WF_WIDGET_PROGRAM});
    auto status = runner.run("/usr/bin/env", arguments);
    EXPECT_TRUE(status.has_value());
    // A program that could not be run has already failed the test above; -1 stands in as a status
    // that no case expects.
    return status.value_or(ExitStatus::exited(-1));
  }

  std::string container() const { return home / ".local/share/group-containers/Q7ZT4MVX2R.com.wrenfold.app"; }

  test::TempDir home;
  PosixProcessRunner runner;
};

TEST_F(WidgetProgramTest, RendersEachFamilyIntoAPngOfItsSize) {
  home.write(".local/share/group-containers/Q7ZT4MVX2R.com.wrenfold.app/notebook.json",
             R"({"2026-03-14":[{"id":"00000000-0000-4000-8000-000000000001","text":"hello","timestamp":1}]})");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    QSize size;
    QRgb background;
  };
  // The second case leaves out --family and so checks the default through the size: medium is 2 x
  // 180 wide and 180 high.
  const Case cases[] = {
      {"small", {"--family", "small"}, QSize(180, 180), 0xFFFFFF},
      {"medium by default", {}, QSize(360, 180), 0xFFFFFF},
      {"large and dark", {"--family", "large", "--dark"}, QSize(360, 360), 0x221E1B},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = home / (std::string(c.name) + ".png");
    auto arguments = c.arguments;
    arguments.insert(arguments.begin(), {"--render", png});
    EXPECT_EQ(run(arguments), ExitStatus::exited(0));
    QImage image(QString::fromStdString(png));
    // Stops here when the PNG is missing or unreadable, as the pixel read below needs a valid
    // image.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.size);
    // A pixel close to the corner shows the background. The mask drops the alpha byte of the
    // 0xAARRGGBB value, leaving the colour to compare.
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, c.background);
  }
}

TEST_F(WidgetProgramTest, RendersTheEmptyStateWithoutAContainerAndWritesNothingThere) {
  const std::string png = home / "empty.png";
  EXPECT_EQ(run({"--render", png, "--family", "small"}), ExitStatus::exited(0));
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  struct stat status {};
  // The picture goes straight into HOME, so .local could exist only if the program had made it;
  // stat must fail.
  EXPECT_NE(::stat((home / ".local").c_str(), &status), 0) << "the widget created folders";
}

TEST_F(WidgetProgramTest, CommandLineStatuses) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
  };
  // Status 64 comes from the command line's refusal, before anything is drawn; status 1 comes from
  // a valid command whose picture cannot be saved.
  const Case cases[] = {
      {"help", {"--help"}, 0},
      {"unknown option", {"--colour", "teal"}, 64},
      {"unknown family", {"--render", home / "x.png", "--family", "tiny"}, 64},
      {"dark without a rendering", {"--dark"}, 64},
      {"a file that cannot be written", {"--render", home / "no/such/folder/x.png"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.arguments), ExitStatus::exited(c.status));
  }
}

// Help and the command line's mistakes are answered without a display (Qt
// would stop the program at once without one).
TEST_F(WidgetProgramTest, HelpAndMistakesNeedNoDisplay) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string output;
  };
  const Case cases[] = {
      {"help", {"--help"}, 0, "usage: wrenfold-widget"},
      {"an unknown option", {"--colour", "teal"}, 64, "wrenfold-widget: unknown option --colour"},
      {"an unknown family", {"--family", "tiny"}, 64, "wrenfold-widget: the family is small, medium or large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = home / "out.txt";
    // exec puts the program in the shell's place, so the status is the program's own. The three
    // variables removed are those qtCanStart looks for. Paths and arguments stand in single quotes
    // and so must not contain one.
    std::string command = "exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME='" + home.path() + "' '" +
                          WF_WIDGET_PROGRAM + "'";
    for (const auto& argument : c.arguments) command += " '" + argument + "'";
    // Standard output is redirected first and standard error then follows it, so usage and error
    // lines land in the same file.
    command += " >'" + out + "' 2>&1";
    auto status = runner.run("/bin/sh", {"-c", command});
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, ExitStatus::exited(c.status));
    auto printed = readFileCapped(out, 1 << 20);
    ASSERT_TRUE(printed.has_value());
    // Only the start is compared, so the program may print more after it.
    EXPECT_TRUE(printed->starts_with(c.output)) << *printed;
  }
}

}  // namespace
}  // namespace wf
