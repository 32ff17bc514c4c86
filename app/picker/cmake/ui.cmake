# The floating panel that the keyboard popups and Caret's feedback bubble
# are shown in, and its rounded, themed background.
wf_add_ui_library(picker
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../ui/floating_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/floating_panel_background.cpp
  LINKS wf_picker wf_caret)

wf_add_test(picker_ui_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../ui/floating_panel_test.cpp
  LINKS wf_picker_ui)
