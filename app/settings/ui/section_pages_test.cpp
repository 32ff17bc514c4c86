/*
 * Registers the shortcuts, meetings, prompts and connections sections against a test state, checks
 * the sidebar order they give, then makes each page through its own factory, so a section that
 * lists itself but cannot build its page is caught.
 */
#include "app/settings/ui/section_pages.h"

#include <gtest/gtest.h>

#include "app/settings/ui/connections_tab.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

TEST(SectionPages, TheFourSectionsRegisterAndMakeTheirPages) {
  test::AppStateHarness h;
  AppState& state = h.build();
  SettingsSections sections;
  int relayAsked = 0;
  SectionPages::registerWith(sections, state,
                             {.clock = h.scheduler,
                              .workspace = h.workspace,
                              .pasteboard = h.pasteboard,
                              .relayPath = [&] {
                                ++relayAsked;
                                return std::string("/bin/wrenfold-mcp");
                              }});
  EXPECT_EQ(sections.sidebar(), (std::vector<SettingsTab>{SettingsTab::shortcuts, SettingsTab::meetings,
                                                          SettingsTab::prompts, SettingsTab::connections}));
  for (SettingsTab tab : sections.sidebar()) {
    SCOPED_TRACE(std::string(caseName(tab)));
    // makePage hands over ownership, so the unique_ptr deletes each page before the next is made.
    std::unique_ptr<QWidget> page(sections.find(tab)->makePage());
    ASSERT_NE(page, nullptr);
  }
  // Four pages were made but the count is one, so a single page asks for the path, and asks once.
  EXPECT_EQ(relayAsked, 1);
  EXPECT_EQ(ConnectionsTab::relayPathBesideProgram(),
            (QCoreApplication::applicationDirPath() + QStringLiteral("/wrenfold-mcp")).toStdString());
}

}  // namespace
}  // namespace wf
