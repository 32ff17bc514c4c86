#pragma once
// What a click on a menu row does. A row runs at once and leaves the menu
// open, except what must act in the application that was in front: those
// go through MenuActions::runInPreviousApp, which hides the menu first.
//
// On the desktop the menu window takes the keyboard while it is open, so
// every action that types, pastes or copies in the frontmost application
// goes that way too (dates, snippets, pastes, key combinations, saving the
// selection), not only prompts, pickers and the comment popup.
#include <vector>

#include "app/keys/shortcut.h"
#include "app/menu/menu_actions.h"
#include "app/menu/section_item.h"
#include "platform/base/date.h"
#include "platform/base/time_zone.h"

namespace wf {

// Whether the shortcut's action types, pastes or copies in the frontmost
// application.
bool actsInFrontmostApplication(const ShortcutAction& action);

// Runs a shortcut from the menu. Date and time texts are made when the
// action runs, from `now` and `timeZone`.
void performShortcut(const Shortcut& shortcut, MenuActions& actions, Date now, const TimeZone& timeZone);

// Runs a clicked row; a shortcut row finds its shortcut in `shortcuts` now
// (none: nothing). True when the row's text was copied (the row then shows
// its "Copied" mark).
bool performItemAction(const SectionItem& item, const std::vector<Shortcut>& shortcuts, MenuActions& actions,
                       Date now, const TimeZone& timeZone);

}  // namespace wf
