// Every page of the settings window, the acknowledgements sheet, the
// Accessibility banner and the welcome window's steps, light and dark,
// written into the gallery for people to look at. Each picture is checked
// for its size and a text or two, never pixel by pixel.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "app/core/ui/app_palette.h"
#include "app/settings/ui/accessibility_banner.h"
#include "app/settings/ui/general_tab.h"
#include "app/settings/ui/settings_test_support.h"
#include "app/settings/ui/welcome_view.h"

namespace wf {
namespace {

using test::SettingsHarness;

const char* schemeName(ColourScheme scheme) { return scheme == ColourScheme::dark ? "dark" : "light"; }

void writeToGallery(QWidget& widget, const QString& name) {
  QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
  ASSERT_TRUE(widget.grab().save(QStringLiteral(WF_GALLERY_DIR "/") + name + ".png"));
}

struct Page {
  const char* name;
  SettingsTab tab;
  std::function<void(SettingsHarness&)> arrange;
  int height = 520;
};

TEST(SettingsGallery, EveryPageOfTheSettingsWindow) {
  const std::vector<Page> pages = {
      {"general", SettingsTab::general, [](SettingsHarness&) {}},
      {"general-whole", SettingsTab::general, [](SettingsHarness&) {}, 1180},
      {"general-terminal-scheme", SettingsTab::general,
       [](SettingsHarness& s) {
         ASSERT_TRUE(s.state.importTerminalScheme(WF_FIXTURES_DIR "/schemes/base16/harbour-flat.yaml"));
         s.state.hasAccessibility.set(false);
       },
       760},
      {"menu", SettingsTab::menu,
       [](SettingsHarness& s) {
         std::vector<MenuSection> sections = s.state.menuSectionStore().sections();
         sections[2].isVisible = false;
         s.state.menuSectionStore().setSections(sections);
       }},
      {"formats", SettingsTab::formats, [](SettingsHarness& s) { s.state.dateFormat.set("EEE d MMM yyyy"); }},
  };
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const Page& page : pages) {
      SCOPED_TRACE(page.name);
      SettingsHarness s;
      s.state.hasAccessibility.set(true);
      page.arrange(s);
      s.state.settingsTab.set(page.tab);
      auto window = s.window();
      window->setPalette(makeAppPalette(Theme{s.state.caretColours()}, scheme));
      window->resize(760, page.height);
      window->show();
      s.settle();
      EXPECT_EQ(window->splitView().title().text().toStdString(), title(page.tab));
      EXPECT_GE(window->width(), 760);
      writeToGallery(*window, QStringLiteral("settings-") + page.name + "-" + schemeName(scheme));
    }
}

TEST(SettingsGallery, TheAcknowledgementsSheetAndTheAccessibilityBanner) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    SettingsHarness s;
    auto window = s.window();
    window->setPalette(makeAppPalette(Theme{s.state.caretColours()}, scheme));
    window->show();
    s.settle();
    auto* general = static_cast<GeneralTab*>(window->splitView().page());
    general->acknowledgementsButton().click();
    ASSERT_NE(general->acknowledgementsSheet(), nullptr);
    s.settle();
    EXPECT_EQ(general->acknowledgementsSheet()->size(), QSize(600, 480));
    writeToGallery(*general->acknowledgementsSheet(), QStringLiteral("settings-acknowledgements-") + schemeName(scheme));

    AccessibilityBanner banner(s.state);
    banner.setPalette(makeAppPalette(Theme{s.state.caretColours()}, scheme));
    banner.setAutoFillBackground(true);
    banner.resize(560, banner.sizeHint().height());
    banner.show();
    s.settle();
    writeToGallery(banner, QStringLiteral("settings-accessibility-banner-") + schemeName(scheme));
  }
}

TEST(SettingsGallery, TheWelcomeWindowsSteps) {
  struct Step {
    const char* name;
    bool trusted;
    bool keysAvailable;
    std::vector<const char*> presses;
    const char* typed;
  };
  const std::vector<Step> steps = {
      {"1-hello", false, true, {}, ""},
      {"2-permission", false, true, {"Next"}, ""},
      {"2-thanks", true, true, {"Next"}, ""},
      {"3-try", true, true, {"Next", "Next"}, ""},
      {"3-typed", true, true, {"Next", "Next"}, "2025-06-10"},
      {"3-no-keyboard", false, false, {"Next", "Skip"}, ""},
  };
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      ManualScheduler scheduler{test::harnessStart};
      const Theme theme{CaretColour(CaretColour::iris).tones()};
      WelcomeView view({.theme = theme,
                        .dateFormat = "yyyy-MM-dd",
                        .isTrusted = [&] { return step.trusted; },
                        .openAccessibilitySettings = [] {},
                        .keysAvailable = step.keysAvailable,
                        .mainQueue = scheduler,
                        .clock = scheduler,
                        .timeZone = TimeZone::utc(),
                        .locale = Locale("en_US_POSIX")});
      view.setPalette(makeAppPalette(theme, scheme));
      view.show();
      for (const char* press : step.presses)
        for (QPushButton* button : view.buttons())
          if (button->text() == QString::fromUtf8(press)) {
            button->click();
            break;
          }
      QTest::keyClicks(&view.field(), step.typed);
      QApplication::processEvents();
      EXPECT_EQ(view.size(), QSize(480, 360));
      writeToGallery(view, QStringLiteral("welcome-") + step.name + "-" + schemeName(scheme));
    }
}

}  // namespace
}  // namespace wf
