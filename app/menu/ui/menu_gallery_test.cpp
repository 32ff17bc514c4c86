// The menu window on a realistic day (shortcuts, five notes, three prompts,
// meetings with one noted), light and dark, in the states worth seeing, and
// its header with Caret in each face, written into the gallery for people to
// look at. Each picture is checked for its size and a few texts, never
// pixel by pixel.
#include <gtest/gtest.h>

#include <QDir>
#include <QPalette>

#include "app/caret/ui/theme_colours.h"
#include "app/core/ui/app_palette.h"
#include "app/menu/caret_avatar_face.h"
#include "app/menu/ui/menu_test_day.h"
#include "platform/event_tap.h"

namespace wf {
namespace {

const char* schemeName(ColourScheme scheme) { return scheme == ColourScheme::dark ? "dark" : "light"; }

// The window's palette as the application gives its windows for the
// appearance setting (the scroll bar and the switch draw with it too).
void useScheme(QWidget& window, test::MenuDay& day, ColourScheme scheme) {
  window.setPalette(makeAppPalette(Theme{day.state.caretColours()}, scheme));
}

void settle(test::MenuDay& day) {
  for (int i = 0; i < 3; ++i) {
    day.h.queues.drainAll();
    day.h.scheduler.runUntilIdle();
    QApplication::processEvents();
  }
}

void writeToGallery(QWidget& widget, const QString& name) {
  QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
  ASSERT_TRUE(widget.grab().save(QStringLiteral(WF_GALLERY_DIR "/") + name + ".png"));
}

struct State {
  const char* name;
  std::function<void(test::MenuDay&)> arrange;
};

TEST(MenuGallery, TheMenuWindowOnARealisticDay) {
  const std::vector<State> states = {
      {"day", [](test::MenuDay&) {}},
      {"prompts-and-dates-open",
       [](test::MenuDay& day) {
         day.state.menuSectionStore().toggleCollapsed("prompts");
         day.state.menuSectionStore().toggleCollapsed("shortcuts.dateTime");
         day.state.menuSectionStore().toggleCollapsed("shortcuts.clipboard");
       }},
      {"all-collapsed",
       [](test::MenuDay& day) {
         day.state.menuSectionStore().toggleCollapsed("meetings");
         day.state.menuSectionStore().toggleCollapsed("notebook.today");
       }},
      {"accessibility-and-update",
       [](test::MenuDay& day) {
         day.state.hasAccessibility.set(false);
         day.updater.reportValidUpdateFound();
       }},
      // Key combos name the keys they send as a PC keyboard prints them.
      {"key-combos-open",
       [](test::MenuDay& day) {
         namespace F = ModifierFlag;
         day.state.addShortcut(Shortcut(Uuid::random(), 6, "Screenshot of an area",
                                        ShortcutAction::simulateKeyCombo(21, F::command | F::shift), true));
         const std::uint64_t all = F::command | F::option | F::shift | F::control;
         day.state.addShortcut(
             Shortcut(Uuid::random(), 7, "Launcher", ShortcutAction::simulateKeyCombo(49, all), true));
         day.state.menuSectionStore().toggleCollapsed("meetings");
         day.state.menuSectionStore().toggleCollapsed("notebook.today");
         day.state.menuSectionStore().toggleCollapsed("shortcuts.keyCombo");
       }},
      // A desktop without a calendar service: the menu says how to add calendars.
      {"calendars-unavailable",
       [](test::MenuDay& day) {
         day.h.calendar.setAuthorization(CalendarAuthorization::unavailable);
         day.state.meetingsStore().refresh(day.h.scheduler.now());
       }},
      // The starter snippets: texts cut to their first characters, the
      // signature's line break drawn as a space.
      {"snippets-open",
       [](test::MenuDay& day) {
         day.state.menuSectionStore().toggleCollapsed("meetings");
         day.state.menuSectionStore().toggleCollapsed("notebook.today");
         day.state.menuSectionStore().toggleCollapsed("shortcuts.personalSnippets");
       }},
      // A note's row just clicked shows its Copied mark.
      {"copied", [](test::MenuDay&) {}},
  };
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const State& state : states) {
      SCOPED_TRACE(state.name);
      test::MenuDay day;
      day.state.hasAccessibility.set(true);
      day.fillRealisticDay();
      auto window = day.window(true);
      useScheme(*window, day, scheme);
      window->show();
      settle(day);
      state.arrange(day);
      if (std::string_view(state.name) == "copied") {
        MenuSectionsView& sections = window->view().sections();
        for (int row = 0; row < sections.linesModel().rowCount(); ++row)
          if (sections.linesModel().line(row).kind == MenuLine::Kind::notebookRow) {
            sections.activateRow(row + 2);
            break;
          }
      }
      settle(day);
      EXPECT_EQ(window->width(), MenuBarView::width);
      EXPECT_GT(window->height(), 200);
      EXPECT_EQ(window->view().settingsButton().accessibleName(), QStringLiteral("Settings"));
      writeToGallery(*window, QStringLiteral("menu-window-") + state.name + "-" + schemeName(scheme));
    }
}

TEST(MenuGallery, TheHeaderWithCaretInEachFace) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (CaretState face : allCaretStates) {
      SCOPED_TRACE(std::string(caseName(face)));
      test::MenuDay day;
      day.state.hasAccessibility.set(true);
      // Caret's face follows its reports; the header draws what the state
      // model publishes.
      switch (face) {
        case CaretState::working: day.state.caret().beginWork(); break;
        case CaretState::paused: day.state.caret().setPaused(true); break;
        case CaretState::listening: day.state.caret().setListening(true); break;
        case CaretState::saved: day.state.caret().reportSave(); break;
        case CaretState::oops: day.state.caret().reportFailure(); break;
        case CaretState::meetingSoon:
          day.allowCalendar();
          day.addMeeting("Standup", 9, 10, 15);
          day.state.meetingsStore().refresh(day.h.scheduler.now());
          day.state.caret().updateCaretState();
          break;
        case CaretState::idle: break;
      }
      auto window = day.window();
      useScheme(*window, day, scheme);
      window->show();
      day.h.queues.drainAll();
      QApplication::processEvents();
      MenuHeader& header = window->view().header();
      EXPECT_EQ(header.avatar().text().toStdString(), caretAvatarFace(face));
      writeToGallery(header, QStringLiteral("menu-window-face-") + QString::fromUtf8(caseName(face).data(), qsizetype(caseName(face).size())) + "-" +
                                 schemeName(scheme));
    }
}

}  // namespace
}  // namespace wf
