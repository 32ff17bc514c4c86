#pragma once
// What one line shows of meetings' titles (lineText), for a view that lists
// many meetings at once: worked out once per title text, since the
// occurrences of a series share theirs, so a series of thousands with a
// long title is cut once, not once per row. Holds pointers into the titles
// it was given: use it while the meetings live.
#include <string>
#include <unordered_map>

#include "app/meetings/meeting.h"

namespace wf {

class MeetingTitleLines {
 public:
  const std::string& of(const Meeting& meeting);

 private:
  std::unordered_map<const std::string*, std::string> lines_;
};

}  // namespace wf
