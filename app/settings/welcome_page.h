#pragma once
// What the welcome window shows on each page: Caret's face, the title, the
// message and the buttons, decided from the page, whether the permission to
// read keys is granted and whether the field holds today's date.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"

namespace wf {

struct WelcomePage {
  enum class Button {
    next,         // "Next": on to the following page
    skip,         // "Skip": on to the last page without the permission
    openSettings, // "Open Accessibility Settings": the page stays
    done,         // "Done": the window closes
  };

  std::string_view face;
  std::string_view title;
  std::string_view message;
  // Left to right; a flexible space stands before the last one, which is
  // the default button.
  std::vector<Button> buttons;
  // The field for trying the date shortcut.
  bool showsTryField = false;
  // Under the field when no keyboard backend can type the date here.
  std::string_view note;

  // `step` 1 introduces, 2 asks for the permission, anything else lets the
  // user try the shortcut; `keysAvailable` says whether a keyboard backend
  // can read the Vetch key in this session.
  static WelcomePage make(int step, bool trusted, bool typedTodaysDate, bool keysAvailable = true);
};

std::string_view buttonTitle(WelcomePage::Button button);

// Whether `typed` holds `now` written with `dateFormat` in the user's
// locale and zone anywhere in it.
bool typedTodaysDate(std::string_view typed, std::string_view dateFormat, Date now, const TimeZone& zone,
                     const Locale& locale);

}  // namespace wf
