# The rules behind Caret's views that need no Qt: where a window that
# belongs to the tray icon goes, and the colour picker's terminal symbol.
target_sources(wf_caret PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/tray_anchored_placement.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_glyph_colour.cpp
)

wf_add_test(caret_views_logic_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tray_anchored_placement_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/terminal_glyph_colour_test.cpp
  LINKS wf_caret)
