# The relay wire types, the shared container's socket path and the socket
# routines both deliverables use.
target_sources(wf_relay_wire PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../mcp_error_code.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../mcp_relay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../mcp_relay_argument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../mcp_relay_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../mcp_relay_response.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../shared_container.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../socket_io.cpp
)

wf_add_test(relay_wire_test THREADS
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../mcp_error_code_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../mcp_relay_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../mcp_relay_request_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../mcp_relay_response_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../shared_container_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../socket_io_test.cpp
  LINKS wf_relay_wire)

wf_add_fuzz_target(relay_wire_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../fuzz/relay_wire_fuzz.cpp
  LINKS wf_relay_wire
  CORPUS fuzz/corpus)
