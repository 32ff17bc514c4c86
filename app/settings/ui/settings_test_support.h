#pragma once
// The settings window over an AppState of fakes, for the settings views'
// tests and gallery: the root with every section, built as the application
// builds it, the windows' light or dark palettes given as the application
// gives them, a window opener that records, turning Qt's loop and the
// virtual scheduler until the views have redrawn, and key presses as X
// delivers them (with the X key code Qt reports as the native scan code).
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <memory>

#include "app/caret/colour_contrast.h"
#include "app/core/app_state_test_support.h"
#include "app/core/ui/window_appearance.h"
#include "app/settings/ui/settings_root.h"
#include "app/settings/ui/settings_view.h"

namespace wf::test {

// The views redraw on the next turn; deferred work of AppState runs on
// virtual time.
inline void settle(AppStateHarness& h) {
  for (int i = 0; i < 3; ++i) {
    h.queues.drainAll();
    h.scheduler.runUntilIdle();
    QApplication::processEvents();
  }
}

// ---- What a picture of a view shows ----

inline RgbColour rgbOf(const QColor& colour) { return RgbColour(colour.rgb() & 0xFFFFFFu); }

// A pixel of `image` as it shows over `background` (a symbol's pixels are
// partly transparent at its edges).
inline QColor shownOver(const QImage& image, int x, int y, const QColor& background) {
  const QColor pixel = image.pixelColor(x, y);
  const qreal alpha = pixel.alphaF();
  auto mix = [alpha](int over, int under) { return int(std::lround(over * alpha + under * (1 - alpha))); };
  return QColor(mix(pixel.red(), background.red()), mix(pixel.green(), background.green()),
                mix(pixel.blue(), background.blue()));
}

// The pixel of `image` that stands out most from `background`: for a
// symbol or a text, the colour it is drawn in.
inline QColor strongestInk(const QImage& image, const QColor& background) {
  QColor strongest = background;
  double contrast = 1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = shownOver(image, x, y, background);
      if (const double ratio = contrastRatio(rgbOf(pixel), rgbOf(background)); ratio > contrast) {
        contrast = ratio;
        strongest = pixel;
      }
    }
  return strongest;
}

inline double strongestContrast(const QImage& image, const QColor& background) {
  return contrastRatio(rgbOf(strongestInk(image, background)), rgbOf(background));
}

// The box of the pixels of `image` that differ from `background` by more
// than `tolerance` in a channel (the ink of a text drawn on it); empty when
// none do.
inline QRect inkBounds(const QImage& image, const QColor& background, int tolerance = 24) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = shownOver(image, x, y, background);
      if (std::abs(pixel.red() - background.red()) > tolerance ||
          std::abs(pixel.green() - background.green()) > tolerance ||
          std::abs(pixel.blue() - background.blue()) > tolerance)
        ink |= QRect(x, y, 1, 1);
    }
  return ink;
}

// X key codes (evdev + 8) of the keys the tests press.
namespace xkey {
inline constexpr unsigned escape = 9, four = 13, minus = 20, a = 38, d = 40, f = 41, space = 65;
}

// Presses (and releases) a key over the application, as the window system
// would deliver it to `target`.
inline void pressKey(QWidget& target, unsigned x11Keycode, Qt::Key key = Qt::Key_unknown,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, x11Keycode, 0, 0, text);
  QApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, x11Keycode, 0, 0, text);
  QApplication::sendEvent(&target, &release);
}

// The settings window's root over a harness's fakes and the state it built.
inline SettingsRoot::Services settingsServicesOver(AppStateHarness& h, AppState& state) {
  return {.state = state,
          .workspace = h.workspace,
          .alerts = h.alerts,
          .pasteboard = h.pasteboard,
          .clock = h.scheduler,
          .mainQueue = h.scheduler,
          .addresses = {.guidesPageAddress = "https://example.com/guides",
                        .aboutWebsiteAddress = "https://example.com",
                        .supportMailAddress = "help@example.com"},
          .relayPath = [] { return std::string("/usr/lib/wrenfold/bin/wrenfold-mcp"); },
          .timeZone = TimeZone::utc(),
          .mayFollowTerminal = true};
}

struct SettingsHarness {
  AppStateHarness h;
  AppState& state = h.build();
  SettingsRoot root{settingsServicesOver(h, state)};

  std::unique_ptr<SettingsView> window() {
    return std::unique_ptr<SettingsView>(static_cast<SettingsView*>(root.makeWindow()));
  }

  void settle() { test::settle(h); }
};

// The settings harness with the application's window appearance: every
// window, sheets and pop-ups included, gets the palette of the scheme as
// it is made, and again when the scheme changes.
struct AppearanceHarness : SettingsHarness {
  explicit AppearanceHarness(ColourScheme scheme) { setScheme(scheme); }

  void setScheme(ColourScheme scheme) {
    state.appearance.set(scheme == ColourScheme::dark ? AppAppearance::dark : AppAppearance::light);
    settle();
  }

  WindowAppearance appearance{state};
};

// The settings window open on one section, its page made by selecting it.
template <class Section>
struct OpenSection {
  SettingsHarness s;
  std::unique_ptr<SettingsView> window = s.window();
  Section* tab = nullptr;

  explicit OpenSection(SettingsTab which) {
    s.state.settingsTab.set(which == SettingsTab::general ? SettingsTab::menu : SettingsTab::general);
    s.state.settingsTab.set(which);
    tab = static_cast<Section*>(window->splitView().page());
  }
};

}  // namespace wf::test
