#pragma once
// For tests: plays the application in front as our synthetic keys reach it.
// On Command-C it copies its selection (or, with the address bar focused by
// Command-L, its page address) some time later on the virtual clock, or
// copies nothing; Command-L selects the address, which takes the primary
// selection when there is one; Escape leaves the address bar; Command-V
// pastes the clipboard's text. It records the keys it saw, as "cmd-c",
// "cmd-l", "cmd-v", "escape", and the texts pasted.
#include <optional>
#include <string>
#include <vector>

#include "platform/event_tap.h"
#include "platform/fake/fake_key_synthesizer.h"
#include "platform/fake/fake_pasteboard.h"
#include "platform/main_queue.h"

namespace wf::test {

class SimulatedApplication {
 public:
  SimulatedApplication(FakeKeySynthesizer& keys, FakePasteboard& pasteboard, MainQueue& mainQueue)
      : pasteboard_(pasteboard), mainQueue_(mainQueue) {
    keys.setApplicationReaction([this](const SyntheticKeyEvent& event) { react(event); });
  }

  // What Command-C copies from the document: items (none: nothing is
  // selected, the copy changes nothing) after `delay` seconds.
  std::optional<std::vector<PasteboardItem>> selection;
  double copyDelay = 0;
  // Whether Command-L focuses an address bar, and what copying it gives
  // (none: the copy changes nothing).
  bool hasAddressBar = false;
  std::optional<std::string> address;
  // X11's primary selection, which selecting the address takes.
  FakePasteboard* primarySelection = nullptr;

  void selectText(std::string text) { selection = {{PasteboardItem::of(PasteboardType::string, std::move(text))}}; }

  const std::vector<std::string>& keysSeen() const { return keysSeen_; }
  const std::vector<std::string>& pasted() const { return pasted_; }

 private:
  void react(const SyntheticKeyEvent& event) {
    if (!event.keyDown) return;
    const bool command = (event.flags & ModifierFlag::command) != 0;
    if (command && event.keyCode == 8) {
      keysSeen_.push_back("cmd-c");
      copy();
    } else if (command && event.keyCode == 37) {
      keysSeen_.push_back("cmd-l");
      if (hasAddressBar) addressBarFocused_ = true;
      if (hasAddressBar && address && primarySelection)
        primarySelection->simulateOtherAppWrite({PasteboardItem::of(PasteboardType::string, *address)});
    } else if (command && event.keyCode == 9) {
      keysSeen_.push_back("cmd-v");
      pasted_.push_back(pasteboard_.string().value_or(""));
    } else if (!command && event.keyCode == 53) {
      keysSeen_.push_back("escape");
      addressBarFocused_ = false;
    }
  }

  void copy() {
    std::optional<std::vector<PasteboardItem>> copied = selection;
    if (addressBarFocused_)
      copied = address ? std::optional(std::vector{PasteboardItem::of(PasteboardType::string, *address)})
                       : std::nullopt;
    if (!copied) return;
    auto land = [this, items = *copied] { pasteboard_.simulateOtherAppWrite(items); };
    if (copyDelay <= 0)
      land();
    else
      mainQueue_.asyncAfter(copyDelay, land);
  }

  FakePasteboard& pasteboard_;
  MainQueue& mainQueue_;
  bool addressBarFocused_ = false;
  std::vector<std::string> keysSeen_;
  std::vector<std::string> pasted_;
};

}  // namespace wf::test
