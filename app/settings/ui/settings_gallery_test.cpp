// Every page of the settings window, the acknowledgements sheet, the
// Accessibility banner and the welcome window's steps, light and dark,
// written into the gallery for people to look at. The windows are built as
// the application builds them (its settings root, its window appearance),
// so a picture shows what the application shows. Each picture is checked
// for its size and a text or two, never pixel by pixel.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "app/core/ui/app_palette.h"
#include "app/dictation/dictation_model_texts.h"
#include "app/settings/ui/accessibility_banner.h"
#include "app/settings/ui/general_tab.h"
#include "app/settings/ui/settings_test_support.h"
#include "app/settings/ui/welcome_view.h"

namespace wf {
namespace {

using test::AppearanceHarness;

const char* schemeName(ColourScheme scheme) { return scheme == ColourScheme::dark ? "dark" : "light"; }

void writeToGallery(QWidget& widget, const QString& name) {
  // mkpath makes missing parent folders too and succeeds when the folder is already there. The
  // picture's format follows from the .png ending, and a picture that cannot be written fails the
  // test.
  QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
  ASSERT_TRUE(widget.grab().save(QStringLiteral(WF_GALLERY_DIR "/") + name + ".png"));
}

struct Page {
  const char* name;
  SettingsTab tab;
  // Runs on the state before the window is made, so the page is built from the arranged values.
  std::function<void(AppearanceHarness&)> arrange;
  // Used by the entries that give no height. The general-whole entry asks for 1180 to show at once
  // more of the page than fits in 520.
  int height = 520;
};

TEST(SettingsGallery, EveryPageOfTheSettingsWindow) {
  const std::vector<Page> pages = {
      {"general", SettingsTab::general, [](AppearanceHarness&) {}},
      {"general-whole", SettingsTab::general, [](AppearanceHarness&) {}, 1180},
      {"general-terminal-scheme", SettingsTab::general,
       [](AppearanceHarness& s) {
         ASSERT_TRUE(s.state.importTerminalScheme(WF_FIXTURES_DIR "/schemes/base16/harbour-flat.yaml"));
         s.state.hasAccessibility.set(false);
       },
       760},
      {"menu", SettingsTab::menu,
       [](AppearanceHarness& s) {
         // Works on a copy of the sections and hands the whole list back. Index 2 is the third
         // section, so the store must hold at least three.
         std::vector<MenuSection> sections = s.state.menuSectionStore().sections();
         sections[2].isVisible = false;
         s.state.menuSectionStore().setSections(sections);
       }},
      {"formats", SettingsTab::formats, [](AppearanceHarness& s) { s.state.dateFormat.set("EEE d MMM yyyy"); }},
      {"formats-long-example", SettingsTab::formats,
       [](AppearanceHarness& s) { s.state.dateFormat.set("EEEE dd.MM.yyyy"); }},
  };
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const Page& page : pages) {
      SCOPED_TRACE(page.name);
      AppearanceHarness s(scheme);
      // Set before the entry's own arrangement, which may then override it:
      // general-terminal-scheme turns access off again to show the page without it.
      s.state.hasAccessibility.set(true);
      page.arrange(s);
      s.state.settingsTab.set(page.tab);
      auto window = s.window();
      window->resize(760, page.height);
      window->show();
      s.settle();
      EXPECT_EQ(window->splitView().title().text().toStdString(), title(page.tab));
      // Seven, although the settings root registers eight sections: the dictation section is
      // registered too but is not listed in the sidebar.
      EXPECT_EQ(window->splitView().sidebar().count(), 7);
      // The width is a lower bound because a window's minimum size may be wider than the 760 asked
      // for.
      EXPECT_GE(window->width(), 760);
      writeToGallery(*window, QStringLiteral("settings-") + page.name + "-" + schemeName(scheme));
    }
}

TEST(SettingsGallery, TheAcknowledgementsSheetAndTheAccessibilityBanner) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    AppearanceHarness s(scheme);
    auto window = s.window();
    window->show();
    s.settle();
    // No section is chosen in this test, so the cast relies on the window opening on the General
    // section.
    auto* general = static_cast<GeneralTab*>(window->splitView().page());
    general->acknowledgementsButton().click();
    // Fetched after the click, since the click is what opens the sheet.
    AcknowledgementsView* sheet = general->acknowledgementsSheet();
    ASSERT_NE(sheet, nullptr);
    s.settle();
    EXPECT_EQ(sheet->size(), QSize(600, 480));
    // The sheet is a window of its own, in the settings window's scheme,
    // and opens on the model's credits.
    EXPECT_EQ(sheet->palette().color(QPalette::Window), window->palette().color(QPalette::Window));
    EXPECT_TRUE(sheet->text().toPlainText().startsWith(
        QString::fromUtf8(modelCreditsText().data(), qsizetype(modelCreditsText().size()))));
    writeToGallery(*sheet, QStringLiteral("settings-acknowledgements-") + schemeName(scheme));

    // The banner stands at the foot of the Shortcuts section.
    AccessibilityBanner banner(s.state);
    // The banner stands here without a parent, so it inherits nothing from the settings window. It
    // is given that window's palette and told to fill its own background, or the picture would not
    // show the scheme it is named after.
    banner.setPalette(window->palette());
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
    // Titles of the buttons to press, in order, to reach the step from the first one.
    std::vector<const char*> presses;
    const char* typed;
  };
  // The steps are reached by pressing as a user would. 3-typed presses Next twice and then types a
  // date in the view's own yyyy-MM-dd format; 3-no-keyboard has no permission and leaves the
  // second step with Skip.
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
      // One scheduler serves as both the view's clock and its main queue, so the two share one
      // time, which starts at the same moment for each picture.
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
            // The loop is left right after the click, because a press can change which buttons the
            // view has; the next press asks for the buttons again.
            button->click();
            break;
          }
      // An empty text types nothing, so the steps without input need no case of their own.
      QTest::keyClicks(&view.field(), step.typed);
      QApplication::processEvents();
      EXPECT_EQ(view.size(), QSize(480, 360));
      writeToGallery(view, QStringLiteral("welcome-") + step.name + "-" + schemeName(scheme));
    }
}

}  // namespace
}  // namespace wf
