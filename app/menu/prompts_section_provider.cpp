#include "app/menu/prompts_section_provider.h"

#include <map>

#include "platform/base/text.h"

namespace wf {

std::vector<SectionItem> PromptsSectionProvider::items() const {
  // Keys compare as texts do, by canonical equivalence.
  std::map<std::string, int> seen;
  std::vector<SectionItem> rows;
  rows.reserve(prompts.size());
  for (const Prompt& prompt : prompts) {
    const std::string key = prompt.source + "\n" + prompt.id;
    const int repeat = seen[nfc(key)]++;
    const std::string identity = key + "\n" + std::to_string(repeat);
    rows.push_back(SectionItem{
        .id = stableRowID("prompt:" + identity),
        .title = lineText(prompt.displayTitle()),
        .detail = prompt.source,
        .symbolName = std::nullopt,
        .action = SectionItem::Action::insertPrompt(prompt.body),
    });
  }
  return rows;
}

}  // namespace wf
