# The floating panel that the keyboard popups and Caret's feedback bubble
# are shown in, and its rounded, themed background; the host that shows the
# popups in it near the pointer; the picker window; the style that gives
# every window's inputs an edge that stands out in both schemes; and the
# one-line field that holds all it is given (whole_text_field.h).
wf_add_ui_library(picker
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../ui/floating_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/floating_panel_background.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/theme_colour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/input_frame_style.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/qt_floating_panel_controller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/picker_item_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/picker_item_delegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/picker_window.cpp
  LINKS wf_picker wf_caret)
# Whether X11 windows can be see-through comes from Qt's platform interface.
if(TARGET wf_picker_ui)
  target_link_libraries(wf_picker_ui PRIVATE Qt6::GuiPrivate)
endif()

# Tests drive the views with QTest.
if(NOT WF_FUZZ)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
endif()
wf_add_test(picker_ui_test QT
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../ui/floating_panel_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/qt_floating_panel_controller_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/picker_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/input_frame_style_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/qt_text_test.cpp
  LINKS wf_picker_ui wf_core_ui wf_platform_fake wf_test_qt_views Qt6::Test)

# The picker with snippets and with prompts, filtered and not, light and
# dark, into the gallery; the prompt rows made by the program from a
# person's folder and a plugin's.
wf_add_test(picker_gallery_test QT LABEL gallery
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../ui/picker_gallery_test.cpp
  LINKS wf_picker_ui wf_core_ui wf_core_test_support wf_platform_fake wf_test_qt_views Qt6::Test)
if(TARGET picker_gallery_test)
  target_compile_definitions(picker_gallery_test PRIVATE WF_GALLERY_DIR="${PROJECT_BINARY_DIR}/gallery"
    WF_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
endif()
