#pragma once
// The appearance the widget is drawn in. Only dark counts as dark.
namespace wf {

enum class WidgetColorScheme { light, dark };

}  // namespace wf
