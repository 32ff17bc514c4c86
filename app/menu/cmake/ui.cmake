# The menu's Qt side: the tray icon's picture of Caret's face and the
# status text, and the menu window with its header, rows, sections and
# footer over AppState.
wf_add_ui_library(menu
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../ui/status_item_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/app_state_menu_actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/menu_row.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/key_cap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/menu_header.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/menu_lines_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/menu_line_delegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/menu_sections_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/menu_bar_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/menu_window.cpp
  LINKS wf_menu wf_core wf_caret_ui)

# A day of notes, meetings and shortcuts around an AppState over fakes, for
# the menu window's tests, gallery and benchmark.
wf_add_test_support(menu_ui
  HEADERS ui/menu_test_day.h
  LINKS wf_menu_ui wf_core_test_support wf_platform_fake)

wf_add_test(menu_ui_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../ui/menu_bar_view_test.cpp
  LINKS wf_menu_ui wf_menu_ui_test_support wf_platform_fake wf_test_qt_views Qt6::Test Qt6::GuiPrivate)

# The menu window on a realistic day, light and dark, into the gallery.
wf_add_test(menu_gallery_test QT LABEL gallery
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../ui/menu_gallery_test.cpp
  LINKS wf_menu_ui wf_menu_ui_test_support wf_core_ui wf_platform_fake)
if(TARGET menu_gallery_test)
  target_compile_definitions(menu_gallery_test PRIVATE WF_GALLERY_DIR="${PROJECT_BINARY_DIR}/gallery")
endif()
