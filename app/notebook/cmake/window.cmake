# The notebook window: what it lists (search, sort, pinning, today only),
# its state, its rows and their links; and its Qt views with the comment
# popup (wf_notebook_ui).
target_sources(wf_notebook PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_sort_order.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_search_texts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_index.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_listing.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_view_state.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/note_link.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_entry_row.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/row_offsets.cpp
)

wf_add_test(notebook_window_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_listing_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_search_texts_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_view_state_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/note_link_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_entry_row_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/row_offsets_test.cpp
  LINKS wf_notebook wf_notebook_test_support wf_platform_fake)
# Folding ahead on the pool, under the thread sanitizer too.
wf_add_test(notebook_search_texts_threads_test THREADS
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/notebook_search_texts_threads_test.cpp
  LINKS wf_notebook wf_notebook_test_support wf_platform_fake wf_platform_posix)

wf_add_ui_library(notebook
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/symbol_image.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/comment_key_badge.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/comment_popup_window.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/note_wrap_mode.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_list_model.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_day_list_model.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_entry_delegate.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_day_delegate.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_entry_list_view.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/today_button.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_window.cpp
  LINKS wf_notebook wf_picker_ui wf_caret)

if(NOT WF_FUZZ)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
endif()
# A notebook window over a store in a temporary home, for the window's tests
# and its gallery.
wf_add_test_support(notebook_ui
  HEADERS ui/notebook_window_test_support.h
  LINKS wf_notebook_ui wf_notebook_test_support wf_platform_fake wf_test_qt_views Qt6::Test)

wf_add_test(notebook_ui_test QT
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_window_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_entry_list_view_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_entry_delegate_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/note_wrap_mode_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/comment_popup_window_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_field_edges_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/accent_selection_contrast_test.cpp
  LINKS wf_notebook_ui wf_notebook_ui_test_support wf_notebook_test_support wf_core_ui wf_platform_fake
        wf_test_qt_views Qt6::Test)

# The notebook window (a real day's notes, empty, searching) and the comment
# popup, light and dark, into the gallery.
wf_add_test(notebook_gallery_test QT LABEL gallery
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui/notebook_gallery_test.cpp
  LINKS wf_notebook_ui wf_notebook_ui_test_support wf_core_ui wf_platform_fake wf_test_qt_views Qt6::Test)
if(TARGET notebook_gallery_test)
  target_compile_definitions(notebook_gallery_test PRIVATE WF_GALLERY_DIR="${PROJECT_BINARY_DIR}/gallery")
endif()
