#pragma once
// A menu window over an AppState of fakes, and a realistic day to fill it
// with: shortcuts, today's notes, a prompt folder and meetings (one of them
// noted). Shared by the menu's widget tests, its gallery and its benchmark.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/core/app_state_test_support.h"
#include "app/menu/ui/app_state_menu_actions.h"
#include "app/menu/ui/menu_window.h"
#include "app/menu/update_status.h"
#include "platform/fake/fake_software_update.h"

namespace wf::test {

struct MenuDay {
  AppStateHarness h;
  AppState& state = h.build();
  UpdateStatus updateStatus;
  FakeSoftwareUpdater updater;
  AppStateMenuActions actions{state, h.pasteboard, h.workspace};
  int quits = 0;
  std::optional<QRect> tray;

  MenuBarView::Services viewServices(bool withUpdater = false) {
    return {.state = state,
            .actions = actions,
            .updateStatus = updateStatus,
            .updater = withUpdater ? &updater : nullptr,
            .mainQueue = h.scheduler,
            .clock = h.scheduler,
            .timeZone = TimeZone::utc(),
            .locale = Locale("en_US_POSIX"),
            .availableHeight = nullptr,
            .quit = [this] { ++quits; }};
  }

  std::unique_ptr<MenuWindow> window(bool withUpdater = false) {
    if (withUpdater) updater.start(updateStatus);
    return std::make_unique<MenuWindow>(
        MenuWindow::Services{.view = viewServices(withUpdater), .trayGeometry = [this] { return tray; }});
  }

  // ---- The day ----
  void addNote(int hour, int minute, std::string text, bool highlighted = false) {
    NotebookEntry entry;
    entry.id = Uuid::random();
    entry.text = std::move(text);
    entry.timestamp = harnessStart.adding((hour - 9) * 3600.0 + minute * 60.0);
    entry.isHighlighted = highlighted;
    EXPECT_TRUE(state.notebookStore().appendEntry(std::move(entry)));
  }

  void addPromptFolder(const std::vector<std::pair<std::string, std::string>>& prompts) {
    const std::string folder = h.home / "Prompts";
    for (const auto& [name, body] : prompts)
      h.home.write("Prompts/" + name + "/SKILL.md", "---\nname: " + name + "\n---\n" + body + "\n");
    (void)state.promptsStore().addFolder(folder);
  }

  // Scans the prompt folders as the menu asks on showing.
  void finishScans() {
    for (int i = 0; i < 4; ++i) {
      h.queues.drainAll();
      h.scheduler.runUntilIdle();
    }
  }

  void allowCalendar() {
    h.calendar.setAuthorization(CalendarAuthorization::fullAccess);
    h.calendar.addCalendar({.identifier = "work", .title = "Work", .sourceTitle = std::nullopt});
  }

  // A meeting today from hour:minute, lasting `minutes`.
  void addMeeting(std::string title, int hour, int minute, int minutes) {
    CalendarEvent event;
    event.details.edit().externalIdentifier = title + "@example.com";
    event.calendarIdentifier = "work";
    event.details.edit().title = std::move(title);
    event.start = harnessStart.adding((hour - 9) * 3600.0 + minute * 60.0);
    event.end = event.start.adding(minutes * 60.0);
    h.calendar.addEvent(std::move(event));
  }

  // Marks the meeting of that title as having a note.
  void noteMeeting(const std::string& title) {
    std::set<std::string> keys = state.meetingsStore().notedKeys();
    for (const Meeting& meeting : state.meetingsStore().meetings())
      if (meeting.title == title) keys.insert(*meeting.uid + "\n" + meeting.date);
    state.meetingsStore().setNotedKeys(std::move(keys));
  }

  // A day a person would recognise.
  void fillRealisticDay() {
    addNote(8, 12, "The quarterly numbers are in the shared sheet");
    addNote(8, 40, "Ship the menu on Thursday,\nafter the design review", true);
    addNote(9, 5, "Ada suggested caching the key column width");
    addNote(9, 31, "https://example.com/rfc/menu-sections");
    addNote(9, 48, "Ask Grace about the calendar permission text");
    addPromptFolder({{"code-review", "Review this change:\n{{selection}}"},
                     {"summarise", "Summarise in three bullets:\n{{clipboard}}"},
                     {"release-notes", "Write release notes for {{date}}"}});
    allowCalendar();
    addMeeting("Design review", 9, 20, 40);
    addMeeting("Standup", 11, 0, 15);
    addMeeting("1:1 with Grace", 14, 30, 30);
    state.meetingsStore().refresh(h.scheduler.now());
    noteMeeting("Design review");
    h.scheduler.runUntilIdle();
  }
};

}  // namespace wf::test
