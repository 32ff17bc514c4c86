# What the menu window shows and does, decided without Qt: the rendered
# sections and their lines, shortcut details, the rows' actions, the
# "Copied" mark, the key column and the height cap, how a shortcut row
# shares its room between title and detail, Caret's header face.
target_sources(wf_menu PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/rendered_section.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shortcut_detail.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menu_lines.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menu_item_action.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/copied_mark.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menu_metrics.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shortcut_row_widths.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/caret_avatar_face.cpp
)
target_link_libraries(wf_menu PUBLIC wf_settings)

wf_add_test(menu_window_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/rendered_section_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/shortcut_detail_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/menu_lines_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/menu_item_action_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/copied_mark_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/menu_metrics_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/shortcut_row_widths_test.cpp
  LINKS wf_menu wf_menu_test_support wf_meetings_test_support wf_platform_fake)
