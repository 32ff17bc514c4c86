#include "app/menu/notebook_today_section_provider.h"

#include "platform/base/date_format.h"
#include "platform/base/text.h"

namespace wf {

std::vector<SectionItem> NotebookTodaySectionProvider::items() const {
  const DateFormat time = DateFormat::fromPattern("HH:mm", timeZone, locale);
  std::vector<SectionItem> rows;
  rows.reserve(entries.size());
  for (const NotebookEntry& entry : entries) {
    rows.push_back(SectionItem{
        .id = entry.id,
        .title = lineText(entry.text),
        .detail = time.format(entry.timestamp),
        .symbolName = entry.isHighlighted ? std::optional<std::string>("star.fill") : std::nullopt,
        .action = SectionItem::Action::copyToClipboard(entry.text),
    });
  }
  return rows;
}

}  // namespace wf
