#pragma once
// Shared pieces of the menu's tests: a meeting made from a title and its
// times, and a recorder of what the menu asks of the application.
#include <functional>
#include <string>
#include <vector>

#include "app/meetings/meeting.h"
#include "app/menu/menu_actions.h"

namespace wf::test {

inline Meeting menuMeeting(std::string title, Date start, Date end, bool allDay = false) {
  Meeting m;
  m.uid = title + "@example.com";
  m.calendarID = "cal";
  m.title = std::move(title);
  m.start = start;
  m.end = end;
  m.isAllDay = allDay;
  m.date = "2025-06-10";
  m.dedupKey = dedupKeyOf(m.calendarID, *m.uid, m.date);
  return m;
}

// Every call as one line ("insertText 2025-06-10"); a call made inside a
// step handed to runInPreviousApp is prefixed "previous app: ". Steps run
// at once unless `holdSteps` is set, when they wait in `heldSteps`.
class RecordingMenuActions final : public MenuActions {
 public:
  std::vector<std::string> calls;
  bool holdSteps = false;
  std::vector<std::function<void()>> heldSteps;

  void insertCustomText(std::string_view text) override { record("insertCustomText " + std::string(text)); }
  void insertPrompt(std::string_view body) override { record("insertPrompt " + std::string(body)); }
  void runInPreviousApp(std::function<void()> action) override {
    if (holdSteps) {
      heldSteps.push_back(std::move(action));
      return;
    }
    inPreviousApp_ = true;
    action();
    inPreviousApp_ = false;
  }
  void openPicker(const Uuid& groupID) override { record("openPicker " + groupID.string()); }
  void runAppleShortcut(std::string_view name, bool capture) override {
    record("runAppleShortcut " + std::string(name) + (capture ? " capturing" : ""));
  }
  void pasteMarkdownAsRichText(std::string_view target) override {
    record("pasteMarkdownAsRichText " + std::string(target));
  }
  void secondaryClipboardCopy() override { record("secondaryClipboardCopy"); }
  void secondaryClipboardPaste() override { record("secondaryClipboardPaste"); }
  void saveSelectionToNotebook(bool highlighted) override {
    record(highlighted ? "saveSelectionToNotebook highlighted" : "saveSelectionToNotebook");
  }
  void saveSelectionWithComment() override { record("saveSelectionWithComment"); }
  void openMeetingNote(std::string_view key) override { record("openMeetingNote " + std::string(key)); }
  void requestCalendarAccess() override { record("requestCalendarAccess"); }
  void insertText(std::string_view text) override { record("insertText " + std::string(text)); }
  void pastePlainText() override { record("pastePlainText"); }
  void postKeyCombo(std::uint16_t key, std::uint64_t modifiers) override {
    record("postKeyCombo " + std::to_string(key) + " " + std::to_string(modifiers));
  }
  void copyToClipboard(std::string_view text) override { record("copyToClipboard " + std::string(text)); }
  void openURL(std::string_view address) override { record("openURL " + std::string(address)); }
  void openWindow(std::string_view identifier) override { record("openWindow " + std::string(identifier)); }
  void openSettings(SettingsTab tab) override { record("openSettings " + std::string(caseName(tab))); }

 private:
  void record(std::string call) { calls.push_back(inPreviousApp_ ? "previous app: " + call : call); }
  bool inPreviousApp_ = false;
};

}  // namespace wf::test
