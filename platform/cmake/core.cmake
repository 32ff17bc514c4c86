# Diagnostics, dates, paths, Published<T>, SharedValue<T>, RecentlyUsed<K, V>,
# errors, lifetimes, handing free memory back.
target_sources(wf_platform_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../base/diagnostics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/date.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/program_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/plugin_module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/free_memory.cpp
)
target_link_libraries(wf_platform_base PUBLIC ${CMAKE_DL_LIBS})
wf_add_test(platform_core_test THREADS
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../base/diagnostics_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/published_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/shared_value_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/recently_used_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/lifetime_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/paths_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/program_path_test.cpp
  LINKS wf_platform_base)

# Modules of the program loaded when first used; the test loads a module of
# its own.
if(NOT WF_FUZZ)
  add_library(plugin_module_test_module MODULE ${CMAKE_CURRENT_LIST_DIR}/../base/plugin_module_test_module.cpp)
  wf_target_defaults(plugin_module_test_module)
endif()
wf_add_test(platform_plugin_module_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../base/plugin_module_test.cpp
  LINKS wf_platform_base)
if(TARGET platform_plugin_module_test)
  add_dependencies(platform_plugin_module_test plugin_module_test_module)
  target_compile_definitions(platform_plugin_module_test
    PRIVATE WF_TEST_PLUGIN_MODULE="$<TARGET_FILE:plugin_module_test_module>")
endif()
