# Property lists, the user-defaults seam with the undecodable-value backup
# written against it, its file-backed domains, and the in-memory defaults for
# tests.
target_sources(wf_platform_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../base/binary_property_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/property_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/property_list_limits.cpp
)
target_sources(wf_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../user_defaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../undecodable_backup.cpp
)
target_sources(wf_platform_posix PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../posix/plist_user_defaults.cpp
)
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/in_memory_user_defaults.cpp
)
wf_add_test(platform_defaults_test THREADS
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../base/property_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/binary_property_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../user_defaults_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../posix/plist_user_defaults_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../undecodable_backup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fake/in_memory_user_defaults_test.cpp
  LINKS wf_platform_posix wf_platform_fake wf_test_libplist_steps)
