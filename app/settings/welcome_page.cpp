/*
 * Turns the step and a few flags into the complete content of one page. It keeps no state, so a
 * caller simply asks again after each change. typedTodaysDate() works out one of the flags that
 * make() takes, and buttonTitle() labels the buttons it returns.
 */
#include "app/settings/welcome_page.h"

#include "platform/base/date_format.h"

namespace wf {

// The texts are views of string literals, so they stay valid after the page itself is gone.
WelcomePage WelcomePage::make(int step, bool trusted, bool typedTodaysDate, bool keysAvailable) {
  using enum Button;
  if (step == 1)
    return {"[^_^]", "Hi, I'm Caret.",
            "Wrenfold lives in your tray. Hold Caps Lock and press a key to run a shortcut.", {next}, false, {}};
  if (step == 2) {
    if (trusted)
      return {"[^o^]", "Thanks!", "Wrenfold can now read the keys you press with Caps Lock and paste for you.",
              {next}, false, {}};
    return {"[°_°]", "I need one permission.",
            "Accessibility lets Wrenfold read the keys you press with Caps Lock and paste for you. Nothing is "
            "recorded or sent anywhere.",
            {skip, openSettings}, false, {}};
  }
  // Tested before keysAvailable, so once the date is found the note no longer shows.
  if (typedTodaysDate) return {"[^o^]", "Try it.", "That's today's date, typed by Wrenfold.", {done}, true, {}};
  WelcomePage page{"[^_^]", "Try it.", "Click the field below, then hold ⇪ and press D to type today's date.",
                   {done}, true, {}};
  if (!keysAvailable)
    page.note = "Wrenfold can't read Caps Lock in this session, so the shortcut can't type here yet. You can type "
                "the date yourself, or press Done to continue.";
  return page;
}

std::string_view buttonTitle(WelcomePage::Button button) {
  switch (button) {
    case WelcomePage::Button::next: return "Next";
    case WelcomePage::Button::skip: return "Skip";
    case WelcomePage::Button::openSettings: return "Open Accessibility Settings";
    case WelcomePage::Button::done: return "Done";
  }
  // Reached only by a value outside the enumerators, as the switch covers all four.
  return "Next";
}

bool typedTodaysDate(std::string_view typed, std::string_view dateFormat, Date now, const TimeZone& zone,
                     const Locale& locale) {
  // The zone decides the day: 23:30 UTC on 10 June is already 11 June two hours further east.
  const std::string today = DateFormat::fromPattern(dateFormat, zone, locale).format(now);
  return typed.find(today) != std::string_view::npos;
}

}  // namespace wf
