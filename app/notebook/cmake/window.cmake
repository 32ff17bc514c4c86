# The notebook window: what it lists (search, sort, pinning, today only),
# its state, its rows and their links; and its Qt views with the comment
# popup (wf_notebook_ui).
target_sources(wf_notebook PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_sort_order.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_search_index.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_listing.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_view_state.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/note_link.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_entry_row.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/row_offsets.cpp
)

wf_add_test(notebook_window_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_listing_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_view_state_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/note_link_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_entry_row_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/row_offsets_test.cpp
  LINKS wf_notebook wf_platform_fake)
