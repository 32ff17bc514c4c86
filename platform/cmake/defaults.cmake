# Property lists, the user-defaults seam, its file-backed domains and the
# undecodable-value backup; the in-memory defaults for tests.
target_sources(wf_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../property_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../user_defaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/plist_user_defaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/undecodable_backup.cpp
)
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/in_memory_user_defaults.cpp
)
wf_add_test(platform_defaults_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../property_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../user_defaults_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/plist_user_defaults_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/undecodable_backup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fake/in_memory_user_defaults_test.cpp
  LINKS wf_platform_fake)
