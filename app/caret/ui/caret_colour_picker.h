#pragma once
// The row with which the user picks Caret's colour: one swatch per preset
// (Iris to Graphite), a "Match my terminal" swatch and a preview of
// Caret's face in the accent colour that results. It keeps no choice of its
// own: the owner (the settings window's general section) sets what it
// shows and receives picks through `select` and `selectTerminal`.
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "app/caret/app_appearance.h"
#include "app/caret/caret_colour.h"
#include "app/caret/theme.h"
#include "app/caret/ui/caret_colour_swatch.h"

namespace wf {

class CaretColourPicker final : public QWidget {
 public:
  struct State {
    CaretColour selection = CaretColour::iris;
    bool matchesTerminal = false;
    // The mapped terminal scheme's shell colour; none without a mapping.
    std::optional<RgbColour> terminalShell;
    // The tones in force, for the preview and the ring.
    Theme theme;
    ColourScheme scheme = ColourScheme::light;
  };

  CaretColourPicker(std::function<void(CaretColour)> select, std::function<void()> selectTerminal,
                    QWidget* parent = nullptr);

  void setState(const State& state);

  const CaretColourSwatch& presetSwatch(CaretColour colour) const;
  const CaretColourSwatch& terminalSwatch() const { return *terminal_; }
  const QLabel& preview() const { return *preview_; }

 private:
  std::array<CaretColourSwatch*, 7> presets_{};
  CaretColourSwatch* terminal_;
  QLabel* preview_;
};

}  // namespace wf
