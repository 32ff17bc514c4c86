# Launching: the address scheme and its routes, the one instance with its
# lock and launch channel, the sweep of temporary files left by killed saves,
# the import of the store edition's settings, and the signals that quit.
target_sources(wf_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../app_route.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../url_scheme_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../launch_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../launch_request_listener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../instance_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../single_instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../store_settings_import.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../termination_signals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../temporary_file_sweep.cpp
)

wf_add_test(core_launch_test THREADS
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../app_route_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../url_scheme_handler_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../launch_request_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../single_instance_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../store_settings_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../termination_signals_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../temporary_file_sweep_test.cpp
  LINKS wf_core wf_core_test_support wf_platform_fake)
if(TARGET core_launch_test)
  target_compile_definitions(core_launch_test PRIVATE WF_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
endif()
