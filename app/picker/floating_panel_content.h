#pragma once
// What a floating panel shows: the keyboard picker or the notebook's
// comment popup. The logic only hands these objects to the panel host; it
// never draws them. On the Qt side every content is also a QWidget (the
// concrete view derives from both), and the host finds that widget with a
// cross-cast (dynamic_cast<QWidget*>). The widget's focus proxy is the
// field that gets the keyboard when the panel is shown (the picker's
// search field, the popup's comment field).
//
// Main thread only.
namespace wf {

class FloatingPanelContent {
 public:
  virtual ~FloatingPanelContent() = default;

 protected:
  FloatingPanelContent() = default;
  FloatingPanelContent(const FloatingPanelContent&) = delete;
  FloatingPanelContent& operator=(const FloatingPanelContent&) = delete;
};

}  // namespace wf
