# The tool service and the four spaces it serves: the notebook, snippets and
# meetings as virtual files, and the prompt folders' skills.
target_sources(wf_bridge PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_space_source.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_read_index.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/snippet_space_source.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meeting_space_source.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/skill_scanner.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_service.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_service_handlers.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_service_create.cpp
)
target_link_libraries(wf_bridge PUBLIC wf_notebook wf_keys wf_picker wf_meetings)

# The virtual files of the notebook, snippets and meetings, and the skills of
# real prompt folders in short temporary folders.
wf_add_test(bridge_spaces_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_space_source_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notebook_read_index_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/snippet_space_source_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/meeting_space_source_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/skill_scanner_test.cpp
  LINKS wf_bridge wf_notebook_test_support wf_meetings_test_support wf_platform_fake)

# The tool service over real stores, for its tests and benchmark.
wf_add_test_support(bridge
  HEADERS mcp_service_test_support.h
  LINKS wf_bridge wf_notebook_test_support)

# The tool service over real stores: every refusal with its exact sentence,
# the answers, idempotent adds, and many relays at once through the socket.
wf_add_test(bridge_service_test THREADS
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/mcp_service_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/mcp_service_create_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/mcp_service_socket_test.cpp
  LINKS wf_bridge wf_bridge_test_support wf_platform_fake)

wf_add_fuzz_target(mcp_service_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/mcp_service_fuzz.cpp
  LINKS wf_bridge wf_platform_fake
  CORPUS fuzz/corpus/mcp_service)
