// The settings window on its Dictation section in the model's main
// statuses, light and dark, written into the gallery for people to look
// at. Each picture is checked for its size and its status line, never
// pixel by pixel.
#include <gtest/gtest.h>

#include <QDir>

#include "app/dictation/dictation_model_texts.h"
#include "app/settings/ui/dictation_tab.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

using E = DictationModelEvent;

TEST(DictationTabGallery, TheSectionInEachMainStatus) {
  struct Page {
    const char* name;
    bool enabled;
    std::vector<E> events;
  };
  const std::vector<Page> pages = {
      {"not-downloaded", false, {}},
      {"downloading", true, {E::downloadStarted(), E::progress(0.42)}},
      {"preparing", true, {E::downloadStarted(), E::downloadFinished()}},
      {"ready", true, {E::downloadStarted(), E::downloadFinished(), E::loadFinished()}},
      {"failed", false, {E::insufficientSpace(*modelDiskSpaceMessage(412'345'678))}},
  };
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const Page& page : pages) {
      SCOPED_TRACE(page.name);
      test::AppearanceHarness s(scheme);
      s.state.dictation().setEnabled(page.enabled);
      for (const E& event : page.events) s.state.dictationModel().apply(event);
      s.state.settingsTab.set(SettingsTab::dictation);
      auto window = s.window();
      window->resize(760, 520);
      window->show();
      s.settle();
      auto* tab = dynamic_cast<DictationTab*>(window->splitView().page());
      ASSERT_NE(tab, nullptr);
      EXPECT_EQ(window->splitView().title().text(), QStringLiteral("Dictation"));
      EXPECT_EQ(tab->statusLine().text().toStdString(), s.state.dictationModel().status().text());
      EXPECT_EQ(window->size(), QSize(760, 520));
      QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
      const QString name = QStringLiteral("settings-dictation-") + page.name + "-" +
                           (scheme == ColourScheme::dark ? "dark" : "light");
      ASSERT_TRUE(window->grab().save(QStringLiteral(WF_GALLERY_DIR "/") + name + ".png"));
    }
}

}  // namespace
}  // namespace wf
