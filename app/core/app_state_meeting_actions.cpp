// Meeting notes: which meetings already have a note in the notes folder
// (for the menu's marks). The listing comes with the meeting-note actions;
// until then the marks stay empty and this says so once.
#include "app/core/app_state.h"

namespace wf {

void AppState::refreshNotedMeetings() {
  if (notedMeetingsReported_) return;
  notedMeetingsReported_ = true;
  reportNotAvailable("Finding meeting notes");
}

void AppState::openMeetingNote(std::string_view) { reportNotAvailable("Opening meeting notes"); }

}  // namespace wf
