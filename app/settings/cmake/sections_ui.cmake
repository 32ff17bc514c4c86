# The Qt views of the settings sections: shortcuts with their rows,
# recorders and automation chooser, the assistants' connections, and the
# prompt folders.
if(NOT TARGET wf_settings_ui)
  return()
endif()
target_sources(wf_settings_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../ui/settings_style.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/recorder_badge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/qt_key_event_codes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/key_recorder_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/combo_recorder_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/apple_shortcut_picker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/shortcut_row.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/shortcuts_tab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/box_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/pinned_top_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/snippet_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/connection_config_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/add_connection_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/connection_row.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/activity_row.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/meetings_access_toggles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/connections_tab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/elided_label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/prompts_folder_row.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/prompts_tab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/meetings_tab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/section_pages.cpp
)
target_link_libraries(wf_settings_ui PUBLIC wf_core wf_menu wf_caret_ui wf_platform_x11_rules)

wf_add_test(settings_sections_ui_test QT
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../ui/shortcuts_tab_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/recorders_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/connections_tab_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/prompts_tab_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/meetings_tab_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/section_pages_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/settings_colours_test.cpp
  LINKS wf_settings_ui wf_settings_ui_test_support wf_core_ui wf_platform_fake Qt6::Test)

# Each section built here, light and dark, into the gallery.
wf_add_test(settings_sections_gallery_test QT LABEL gallery
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../ui/settings_sections_gallery_test.cpp
  LINKS wf_settings_ui wf_settings_ui_test_support wf_core_ui wf_platform_fake Qt6::Test)
if(TARGET settings_sections_gallery_test)
  target_compile_definitions(settings_sections_gallery_test PRIVATE WF_GALLERY_DIR="${PROJECT_BINARY_DIR}/gallery")
endif()
