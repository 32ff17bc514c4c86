# Where a floating panel opens, and how the picker's selection moves and
# what its preview shows.
target_sources(wf_picker PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../floating_panel_placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../picker_selection.cpp
)
wf_add_test(picker_window_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../floating_panel_placement_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../picker_selection_test.cpp
  LINKS wf_picker)
