# Diagnostics, dates, paths, Published<T>, errors, lifetimes, handing free
# memory back.
target_sources(wf_platform_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../base/diagnostics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/date.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/program_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/free_memory.cpp
)
wf_add_test(platform_core_test THREADS
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../base/diagnostics_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/published_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/lifetime_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/paths_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/program_path_test.cpp
  LINKS wf_platform_base)
