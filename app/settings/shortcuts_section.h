#pragma once
// What the settings window's Shortcuts section decides over the shortcut
// list: which rows each category lists, what each category says about
// itself, which key a new shortcut gets, the shortcuts its add buttons make,
// the example a text-producing row shows, and the order a delete removes in.
// The section view only lays these out and writes the list back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/keys/shortcut.h"
#include "app/keys/shortcut_category.h"
#include "platform/base/date.h"
#include "platform/base/time_zone.h"

namespace wf {

struct ShortcutsSection {
  // The Vetch key as a key cap shows it, before a key's name.
  static constexpr std::string_view keyCapPrefix = "⇪+";
  static constexpr std::string_view introduction =
      "Hold Caps Lock (Wrenfold) + key to trigger a shortcut. Click a key badge to remap it.";

  // Every category but dictation, whose shortcut the Dictation screen shows.
  static std::vector<ShortcutCategory> listedCategories();
  // The line under a category's title; empty for dictation. The
  // automations' line names their folder as `automationsFolder` shows it.
  static std::string categoryDescription(ShortcutCategory category, std::string_view automationsFolder);
  // A folder as the texts name it: below the home folder with "~" for it.
  static std::string folderAsShown(std::string_view folder, std::string_view home);
  // Personal snippets, key combos and automations carry a delete button.
  static bool rowsHaveDeleteButton(ShortcutCategory category);

  // The positions in `shortcuts` of the category's shortcuts, in list order.
  static std::vector<std::size_t> rowPositions(const std::vector<Shortcut>& shortcuts, ShortcutCategory category);

  // The lowest assignable key code no shortcut holds (whatever its
  // category, enabled or not); none when every one is taken.
  static std::optional<std::uint16_t> lowestFreeKeyCode(const std::vector<Shortcut>& shortcuts);

  // The shortcuts the three add buttons make on `keyCode`, enabled.
  static Shortcut newSnippet(std::uint16_t keyCode);
  static Shortcut newKeyCombo(std::uint16_t keyCode);
  static Shortcut newAppleShortcut(std::uint16_t keyCode);

  // What a row without an editor shows beside its label: the text the
  // action would type at `now`, or "—".
  static std::string example(const ShortcutAction& action, Date now, const TimeZone& timeZone);

  // The list positions of `chosen` (positions within a section whose rows
  // are `sectionRows`), highest first, so that removing them one after
  // another keeps the rest valid. Chosen positions outside the section are
  // dropped.
  static std::vector<std::size_t> removalOrder(const std::vector<std::size_t>& sectionRows,
                                               const std::vector<std::size_t>& chosen);
};

}  // namespace wf
