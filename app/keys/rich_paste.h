#pragma once
// Pasting the Markdown on the clipboard as formatted text. Each target
// application gets the representations it reads best: an HTML document,
// RTF made from that same document, and a plain string (the Markdown
// itself, or Slack's markup for Slack). Target keys are compared exactly;
// an unknown key is written like "notes".
//
// Main thread only (the pasteboard is).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pasteboard.h"

namespace wf {

enum class PasteFlavour {
  htmlDocument,  // HTML: convertMarkdownToHTML, Slack mode off
  slackHTML,     // HTML: convertMarkdownToHTML, Slack mode on
  rtf,           // RTF of the HTML written for the same target
  slackMrkdwn,   // string: convertMarkdownToSlack
  markdown,      // string: the Markdown unchanged
};

// What a target gets, in the order it is written: HTML, RTF, string.
std::vector<PasteFlavour> pasteFlavours(std::string_view target);

// "Notes", "Word", "HTML", "Notion", "Slack", "Bear", "Obsidian", or
// "Rich Text" for any other key.
std::string_view formatDisplayName(std::string_view target);

// Replaces the pasteboard's contents with the target's representations, all
// on one item.
void writeFormattedPasteboard(std::string_view markdown, std::string_view target, Pasteboard& pasteboard);

// The rich paste itself: the pasteboard's text is rewritten for the target
// and `paste` (Command-V) is called at once. The written representations
// stay on the pasteboard. With no text on the pasteboard (or empty text,
// or text not read within the action's `reads`) nothing is written,
// `paste` is not called, and the result is false, so the caller can show
// that nothing was pasted.
bool convertClipboardMarkdownAndPaste(std::string_view target, Pasteboard& pasteboard, const PasteboardReads& reads,
                                      const std::function<void()>& paste);

}  // namespace wf
