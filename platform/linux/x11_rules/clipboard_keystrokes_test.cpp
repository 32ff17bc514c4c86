/*
 * Checks the choice of keystroke and the window class lookups it rests on, with tables of literal
 * rows run through loops. The first test pins the exact choice for a class and operation, the
 * second sweeps terminal classes for the one result that must not appear, and the third follows
 * browsers from window class to bundle identifier to KnownBrowser. The tests share no state and
 * need no X server.
 */
#include "platform/linux/x11_rules/clipboard_keystrokes.h"

#include <gtest/gtest.h>

#include "platform/event_tap.h"
#include "platform/linux/x11_rules/window_classes.h"

namespace wf {
namespace {

using Op = ClipboardKeystrokes::Operation;
using Keystroke = ClipboardKeystrokes::Keystroke;
namespace F = ModifierFlag;

TEST(ClipboardKeystrokes, TheCopyAndPasteKeysFollowTheWindowClass) {
  struct Case {
    const char* windowClass;
    Op operation;
    ClipboardKeystrokes::Choice choice;
  };
  // The key codes are written out (8 to copy, 9 to paste, 114 with Shift) and not taken from the
  // implementation, so a constant changed there fails here.
  const Case cases[] = {
      {"qtarget", Op::copy, {false, Keystroke{8, F::command}}},
      {"qtarget", Op::paste, {false, Keystroke{9, F::command}}},
      {"firefox", Op::paste, {false, Keystroke{9, F::command}}},
      {"", Op::copy, {false, Keystroke{8, F::command}}},
      {"Gnome-terminal", Op::copy, {false, Keystroke{8, F::command | F::shift}}},
      {"kitty", Op::paste, {false, Keystroke{9, F::command | F::shift}}},
      {"Alacritty", Op::copy, {false, Keystroke{8, F::command | F::shift}}},
      // xterm: the primary selection, pasted with Shift-Insert; no key to copy.
      {"XTerm", Op::copy, {true, std::nullopt}},
      {"XTerm", Op::paste, {true, Keystroke{114, F::shift}}},
      {"URxvt", Op::paste, {true, Keystroke{114, F::shift}}},
      // Classes are the applications' own spelling.
      {"xterm", Op::copy, {false, Keystroke{8, F::command}}},
  };
  for (const auto& c : cases) {
    // Some rows share a window class and differ only in the operation, so the trace names both.
    SCOPED_TRACE(std::string(c.windowClass) + (c.operation == Op::copy ? " copy" : " paste"));
    EXPECT_EQ(ClipboardKeystrokes::forWindowClass(c.operation, c.windowClass), c.choice);
  }
}

TEST(ClipboardKeystrokes, ControlCIsNeverTypedIntoATerminal) {
  for (const char* terminal : {"XTerm", "UXTerm", "URxvt", "Gnome-terminal", "konsole", "Xfce4-terminal", "kitty",
                               "Alacritty", "Tilix", "Terminator", "org.wezfurlong.wezterm", "st-256color"}) {
    auto copy = ClipboardKeystrokes::forWindowClass(Op::copy, terminal);
    // An empty optional differs from any keystroke, so XTerm, which gets no key to copy, passes;
    // so does kitty, whose flags hold shift as well.
    EXPECT_NE(copy.keystroke, (Keystroke{8, F::command})) << terminal;
    // A class the terminal table lacked would fail the check above too; this one tells that cause
    // from a wrong keystroke.
    EXPECT_NE(WindowClasses::terminal(terminal), WindowClasses::Terminal::none) << terminal;
  }
}

TEST(WindowClasses, TheTenBrowsersByTheirLinuxWindowClasses) {
  struct Case {
    const char* windowClass;
    std::optional<std::string_view> bundleIdentifier;
    std::optional<KnownBrowser> browser;
  };
  const Case cases[] = {
      {"Google-chrome", "com.google.Chrome", KnownBrowser::chrome},
      {"Brave-browser", "com.brave.Browser", KnownBrowser::brave},
      {"Microsoft-edge", "com.microsoft.edgemac", KnownBrowser::edge},
      {"firefox", "org.mozilla.firefox", KnownBrowser::firefox},
      {"Firefox", "org.mozilla.firefox", KnownBrowser::firefox},
      {"firefox-esr", "org.mozilla.firefox", KnownBrowser::firefox},
      {"Opera", "com.operasoftware.Opera", KnownBrowser::opera},
      {"Vivaldi-stable", "com.vivaldi.Vivaldi", KnownBrowser::vivaldi},
      // Other builds and other browsers are ordinary applications.
      {"Google-chrome-beta", std::nullopt, std::nullopt},
      {"Chromium", std::nullopt, std::nullopt},
      {"google-chrome", std::nullopt, std::nullopt},
      {"XTerm", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowClass);
    // When no identifier is found, the raw class goes on to knownBrowser, so "Chromium" has to be
    // unknown in both lookups.
    const auto bundleIdentifier = WindowClasses::browserBundleIdentifier(c.windowClass);
    EXPECT_EQ(bundleIdentifier, c.bundleIdentifier);
    // The workspace names the browser by the identifier it gave the window.
    EXPECT_EQ(WindowClasses::knownBrowser(bundleIdentifier.value_or(c.windowClass)), c.browser);
  }

  // Fatal on a mismatch, because front() below needs a list that is not empty.
  ASSERT_EQ(WindowClasses::browsers().size(), 10u);
  EXPECT_EQ(WindowClasses::browsers().front().bundleIdentifier, "com.apple.Safari");
  // Safari has an entry but no window class, so it is reached by its identifier alone.
  EXPECT_TRUE(WindowClasses::browsers().front().windowClasses.empty());
  EXPECT_EQ(WindowClasses::knownBrowser("com.apple.Safari"), KnownBrowser::safari);
  // Identifiers are compared with regard to case: the entry is spelled "org.mozilla.firefox".
  EXPECT_EQ(WindowClasses::knownBrowser("org.mozilla.Firefox"), std::nullopt);
}

}  // namespace
}  // namespace wf
