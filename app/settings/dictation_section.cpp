/*
 * Turns the shortcut list and the speech model's status into the texts and button states to draw.
 * Nothing is kept between calls: the subtitle asks dictateKey for its key, and modelRows starts
 * from a row with everything off and turns on what the status calls for.
 */
#include "app/settings/dictation_section.h"

#include "app/dictation/dictation_model_texts.h"
#include "app/settings/shortcuts_section.h"

namespace wf {

namespace {
// Space: the key dictation is held on when the list has no dictate row.
constexpr std::uint16_t spaceKeyCode = 49;
}  // namespace

std::string DictationSection::dictateKey(const std::vector<Shortcut>& shortcuts) {
  const ShortcutAction dictate = ShortcutAction::dictate();
  std::uint16_t keyCode = spaceKeyCode;
  for (const Shortcut& shortcut : shortcuts)
    if (shortcut.action == dictate) {
      // The first dictate row decides, even when it is switched off or has no key; Space remains
      // only when there is no such row.
      keyCode = shortcut.keyCode;
      break;
    }
  return std::string(ShortcutsSection::keyCapPrefix) + Shortcut::keyName(keyCode);
}

std::string DictationSection::switchSubtitle(const std::vector<Shortcut>& shortcuts) {
  return "Hold " + dictateKey(shortcuts) +
         ", speak, and let go to type what you said at the cursor. Your voice never leaves your computer.";
}

std::string DictationSection::downloadTitle() { return "Download (" + std::string(modelDownloadSizeLabel) + ")"; }

std::string DictationSection::deleteTitle() { return "Delete (" + std::string(modelDownloadSizeLabel) + ")"; }

DictationSection::ModelRows DictationSection::modelRows(const DictationModelStatus& status) {
  using Kind = DictationModelStatus::Kind;
  // Cases set only what differs from the defaults, so downloading and preparing leave both buttons
  // off.
  ModelRows rows{.statusLine = status.text()};
  switch (status.kind()) {
    case Kind::notDownloaded:
      rows.downloadEnabled = true;
      break;
    case Kind::downloading:
      // Set even at 0, so a download that has just begun shows an empty bar instead of none.
      rows.progress = status.fraction();
      break;
    case Kind::preparing:
      rows.showsSpinner = true;
      break;
    case Kind::ready:
      rows.deleteEnabled = true;
      break;
    case Kind::failed:
      // The one status with both buttons on: the download can be started again or the model
      // deleted.
      rows.statusIsError = true;
      rows.downloadEnabled = true;
      rows.deleteEnabled = true;
      break;
  }
  return rows;
}

}  // namespace wf
