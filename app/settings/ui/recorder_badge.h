#pragma once
// The clickable badge of the two recorders of a shortcut row. A click
// starts a recording; while it records, every key press of the application
// comes to the badge and goes nowhere else (a text field of the settings
// window gets none). The recording stops when the badge leaves the screen.
// X gives an application no key presses meant for others without grabbing
// the keyboard, so only the settings window's key presses are recorded.
//
// The look: the text in the monospaced body font, 3 points above and
// below and 6 left and right, on a rounded rectangle (radius 6) in the
// secondary colour at 0.1 opacity, or in the highlight colour at 0.2 with a
// 1.5-point outline while recording. A text too wide for a badge of fixed
// width to keep its margins clear inside the outline is drawn smaller. Every colour is read
// from the palette when drawn.
#include <QColor>
#include <QKeyEvent>
#include <QWidget>

namespace wf {

class RecorderBadge : public QWidget {
 public:
  enum class Width { exactly90, atLeast120 };
  // The selection colour of the palette, or the warning orange.
  enum class Highlight { accent, warning };

  RecorderBadge(Width width, Highlight highlight, QWidget* parent);
  ~RecorderBadge() override;

  bool isRecording() const { return recording_; }
  // The font the text is drawn in now: the badge's, or smaller where the
  // text would not fit between the margins.
  QFont textFont() const;
  void startRecording();
  void stopRecording();
  // Called by the subclass after its text changed.
  void textChanged();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  virtual QString text() const = 0;
  // A key press while recording.
  virtual void keyPressedWhileRecording(const QKeyEvent& event) = 0;
  // Recording began or ended.
  virtual void recordingChanged(bool recording) = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Width width_;
  Highlight highlight_;
  bool recording_ = false;
};

}  // namespace wf
