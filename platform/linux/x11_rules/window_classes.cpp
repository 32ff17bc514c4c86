/*
 * Classifies an application by looking its window class or bundle identifier up in constant
 * tables. Browser lookups walk knownBrowsers, which ties each browser to its macOS bundle
 * identifier and its Linux window classes, while terminal lookups use two separate lists. Every
 * lookup is a linear, case-sensitive search, and what matches nothing comes back as nullopt or
 * Terminal::none.
 */
#include "platform/linux/x11_rules/window_classes.h"

#include <algorithm>
#include <array>

namespace wf {
namespace {

using namespace std::string_view_literals;

// Chrome, Brave, Edge, Opera and Vivaldi set the class to their program's
// name with a capital; Firefox wrote "Firefox" until version 109 and
// "firefox" since, and Debian's extended-support build is "firefox-esr".
// Safari, Safari Technology Preview, Arc and Comet have no Linux build.
constexpr std::array chrome = {"Google-chrome"sv};
constexpr std::array brave = {"Brave-browser"sv};
constexpr std::array edge = {"Microsoft-edge"sv};
constexpr std::array firefox = {"firefox"sv, "Firefox"sv, "firefox-esr"sv};
constexpr std::array opera = {"Opera"sv};
constexpr std::array vivaldi = {"Vivaldi-stable"sv};

// Each row's last member is a span over one of the arrays above, which have static storage, so the
// rows can be handed out freely. Rows with an empty span can be found by bundle identifier but
// never by window class.
constexpr std::array knownBrowsers = {
    WindowClasses::Browser{KnownBrowser::safari, "com.apple.Safari", {}},
    WindowClasses::Browser{KnownBrowser::safariTechnologyPreview, "com.apple.SafariTechnologyPreview", {}},
    WindowClasses::Browser{KnownBrowser::chrome, "com.google.Chrome", chrome},
    WindowClasses::Browser{KnownBrowser::brave, "com.brave.Browser", brave},
    WindowClasses::Browser{KnownBrowser::arc, "company.thebrowser.Browser", {}},
    WindowClasses::Browser{KnownBrowser::edge, "com.microsoft.edgemac", edge},
    WindowClasses::Browser{KnownBrowser::comet, "ai.perplexity.comet", {}},
    WindowClasses::Browser{KnownBrowser::firefox, "org.mozilla.firefox", firefox},
    WindowClasses::Browser{KnownBrowser::opera, "com.operasoftware.Opera", opera},
    WindowClasses::Browser{KnownBrowser::vivaldi, "com.vivaldi.Vivaldi", vivaldi},
};

// A class belongs in just one of the two terminal lists: terminal() looks here first, so a name in
// both would be treated as a selection terminal.
constexpr std::array selectionTerminals = {"XTerm"sv, "UXTerm"sv, "URxvt"sv};

constexpr std::array terminals = {
    "Gnome-terminal"sv, "gnome-terminal-server"sv, "org.gnome.Console"sv, "konsole"sv,
    "Xfce4-terminal"sv, "Mate-terminal"sv,         "Lxterminal"sv,        "qterminal"sv,
    "Terminator"sv,     "Tilix"sv,                 "Alacritty"sv,         "kitty"sv,
    "org.wezfurlong.wezterm"sv, "st-256color"sv,   "Sakura"sv,            "terminology"sv,
    "com.mitchellh.ghostty"sv, "Guake"sv,          "Tilda"sv,             "Terminal"sv,
};

template <class Container>
bool holds(const Container& container, std::string_view value) {
  return std::find(container.begin(), container.end(), value) != container.end();
}

}  // namespace

std::span<const WindowClasses::Browser> WindowClasses::browsers() { return knownBrowsers; }

// Several classes may lead to one identifier: "firefox", "Firefox" and "firefox-esr" all give
// "org.mozilla.firefox". A class differing only in case, such as "google-chrome", gives nullopt.
// The returned view refers to a string literal and stays valid for the whole run.
std::optional<std::string_view> WindowClasses::browserBundleIdentifier(std::string_view windowClass) {
  for (const auto& browser : knownBrowsers)
    if (holds(browser.windowClasses, windowClass)) return browser.bundleIdentifier;
  return std::nullopt;
}

// Searches the same rows by the other column, so an identifier returned by browserBundleIdentifier
// always finds its browser here.
std::optional<KnownBrowser> WindowClasses::knownBrowser(std::string_view bundleIdentifier) {
  for (const auto& browser : knownBrowsers)
    if (browser.bundleIdentifier == bundleIdentifier) return browser.browser;
  return std::nullopt;
}

WindowClasses::Terminal WindowClasses::terminal(std::string_view windowClass) {
  if (holds(selectionTerminals, windowClass)) return Terminal::selectionTerminal;
  if (holds(terminals, windowClass)) return Terminal::terminal;
  return Terminal::none;
}

}  // namespace wf
