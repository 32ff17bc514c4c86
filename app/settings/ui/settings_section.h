#pragma once
// One section of the settings window as the window's root knows it: which
// section it is (its sidebar title and symbol come from SettingsTab) and
// how to make its page.
//
// A section registers itself with the root (SettingsSections::add) from the
// composition root, capturing there exactly what its page edits (AppState,
// a store, a seam); the window never hands a page anything else. The page
// is made afresh each time the section is selected, so its own state (an
// open sheet, a folder's resolved state) starts over; the window owns it
// and deletes it when another section is selected or the window closes.
//
// Main thread only.
#include <QWidget>
#include <functional>

#include "app/settings/settings_tab.h"

namespace wf {

struct SettingsSection {
  SettingsTab tab = SettingsTab::general;
  // Makes the page; the caller takes ownership. Never returns null.
  std::function<QWidget*()> makePage;
};

}  // namespace wf
