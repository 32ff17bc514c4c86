# What the settings sections decide, apart from their views: the shortcut
# list's sections and new shortcuts, the key and combination recorders, the
# add-connection form and the assistants' set-up texts.
target_sources(wf_settings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../shortcuts_section.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../key_recorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../add_connection_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../mcp_client_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../snippet_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../connection_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../prompts_section.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../meetings_section.cpp
)
target_link_libraries(wf_settings PUBLIC wf_keys wf_bridge wf_meetings)

wf_add_test(settings_sections_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../shortcuts_section_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../key_recorder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../add_connection_form_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../mcp_client_config_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../snippet_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../connection_texts_test.cpp
  LINKS wf_settings)
