# The bridge's socket server, its connection store with token files, request
# receipts, the activity log, and the spaces with their source interface.
target_sources(wf_bridge PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_socket_error.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_socket_server.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_space.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_virtual_file.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_connection.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_token_file_error.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_connection_add_error.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_connection_store.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_request_receipts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_activity_entry.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mcp_activity_log.cpp
)
target_link_libraries(wf_bridge PUBLIC wf_relay_wire)

# Real Unix sockets in short temporary folders.
wf_add_test(bridge_socket_server_test THREADS
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mcp_socket_server_test.cpp
  LINKS wf_bridge wf_platform_fake)

wf_add_test(bridge_stores_test THREADS
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/mcp_space_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/mcp_connection_store_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/mcp_request_receipts_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/mcp_activity_log_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/mcp_stored_value_test.cpp
  LINKS wf_bridge wf_platform_posix wf_platform_fake)
