/*
 * Turns Markdown into the set of representations a target application should receive and puts them
 * on the pasteboard. A static table maps each target key to a display name and an ordered list of
 * flavours. The writer walks that list, converting as it goes, and the clipboard paste wraps it:
 * read the text, write the representations, then trigger the paste.
 */
#include "app/keys/rich_paste.h"

#include <array>

#include "app/keys/html_to_rtf.h"
#include "app/keys/markdown_converter.h"
#include "app/keys/slack_markup.h"

namespace wf {

namespace {

struct PasteTargetInfo {
  std::string_view key;
  std::string_view displayName;
  // Written in this order. An rtf entry must come after an HTML one, because the RTF is made from
  // the HTML produced just before it.
  std::vector<PasteFlavour> flavours;
};

const std::array<PasteTargetInfo, 7>& knownTargets() {
  using F = PasteFlavour;
  static const std::array<PasteTargetInfo, 7> targets = {{
      {"notes", "Notes", {F::htmlDocument, F::markdown}},
      {"word", "Word", {F::htmlDocument, F::rtf, F::markdown}},
      {"html", "HTML", {F::htmlDocument, F::markdown}},
      {"notion", "Notion", {F::htmlDocument, F::rtf, F::markdown}},
      {"slack", "Slack", {F::slackHTML, F::rtf, F::slackMrkdwn}},
      {"bear", "Bear", {F::markdown}},
      {"obsidian", "Obsidian", {F::markdown}},
  }};
  return targets;
}

// The result points into the static table, so it stays valid after the call; null means an unknown
// key.
const PasteTargetInfo* findTarget(std::string_view target) {
  for (const auto& info : knownTargets())
    if (info.key == target) return &info;
  return nullptr;
}

}  // namespace

std::vector<PasteFlavour> pasteFlavours(std::string_view target) {
  const PasteTargetInfo* info = findTarget(target);
  // The fallback is dereferenced unchecked, so the "notes" entry must stay in the table.
  return info != nullptr ? info->flavours : findTarget("notes")->flavours;
}

std::string_view formatDisplayName(std::string_view target) {
  const PasteTargetInfo* info = findTarget(target);
  return info != nullptr ? info->displayName : "Rich Text";
}

void writeFormattedPasteboard(std::string_view markdown, std::string_view target, Pasteboard& pasteboard) {
  pasteboard.clearContents();
  // Lives outside the loop to carry the HTML over to the rtf step: Slack's RTF thus comes from the
  // Slack mode HTML.
  std::string html;
  for (PasteFlavour flavour : pasteFlavours(target)) {
    switch (flavour) {
      case PasteFlavour::htmlDocument:
      case PasteFlavour::slackHTML:
        html = MarkdownConverter::convertMarkdownToHTML(markdown, flavour == PasteFlavour::slackHTML);
        pasteboard.setData(PasteboardType::html, html);
        break;
      case PasteFlavour::rtf:
        pasteboard.setData(PasteboardType::rtf, convertHTMLToRTF(html));
        break;
      case PasteFlavour::slackMrkdwn:
        pasteboard.setString(MarkdownConverter::convertMarkdownToSlack(markdown));
        break;
      case PasteFlavour::markdown:
        pasteboard.setString(markdown);
        break;
    }
  }
}

bool convertClipboardMarkdownAndPaste(std::string_view target, Pasteboard& pasteboard, const PasteboardReads& reads,
                                      const std::function<void()>& paste) {
  std::optional<std::string> markdown = pasteboard.string(reads);
  // Returning before the writer runs matters, as its first step clears the pasteboard.
  if (!markdown || markdown->empty()) return false;
  writeFormattedPasteboard(*markdown, target, pasteboard);
  paste();
  return true;
}

}  // namespace wf
