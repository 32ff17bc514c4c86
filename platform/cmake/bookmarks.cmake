# Folder bookmarks (a chosen folder's path with its device and inode) and the
# hexadecimal texts of digests.
target_sources(wf_platform_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../base/folder_bookmark.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/digest_hex_strings.cpp
)
wf_add_test(platform_bookmarks_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../base/folder_bookmark_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/digest_hex_strings_test.cpp
  LINKS wf_platform_base)
