# The notebook's entries and file, the store with its merge, and the capture
# of a note's source application.
target_sources(wf_notebook PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/note_source.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_entry.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/note_time_label.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_file.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_encoding.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_store.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_store_merge.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontmost_source.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/comment_popup.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/page_address.cpp
)
# The comment popup is a floating panel's content.
target_link_libraries(wf_notebook PUBLIC wf_picker)

# Notebooks on real files with a fake widget centre and defaults, for the
# tests of the notebook and of whatever serves notes.
wf_add_test_support(notebook
  HEADERS notebook_test_support.h
  LINKS wf_notebook wf_platform_fake wf_test_support)

wf_add_test(notebook_store_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_entry_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_file_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_encoding_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_store_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_store_merge_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_store_crash_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/frontmost_source_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/comment_popup_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/page_address_test.cpp
  LINKS wf_notebook wf_notebook_test_support wf_platform_fake wf_platform_posix)

wf_add_fuzz_target(notebook_file_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/notebook_file_fuzz.cpp
  LINKS wf_notebook
  CORPUS fuzz/corpus/notebook_file)
