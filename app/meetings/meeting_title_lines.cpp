/*
 * Finds titles by address, not content, and cuts one only when first seen.
 */
#include "app/meetings/meeting_title_lines.h"

#include "platform/base/text.h"

namespace wf {

const std::string& MeetingTitleLines::of(const Meeting& meeting) {
  auto [found, isNew] = lines_.try_emplace(&*meeting.title);
  if (isNew) found->second = lineText(*meeting.title);
  // Stays valid as titles are added: unordered_map does not move its elements.
  return found->second;
}

}  // namespace wf
