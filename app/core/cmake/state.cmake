# AppState: creation and the subscriptions between the stores, settings
# persistence, start-up and lifecycle, the actions, and the null stand-ins
# of what later components build.
target_sources(wf_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../app_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../focus_handback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../clipboard_restore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../selection_capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../prompt_placeholders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../automations_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_key_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_feedback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_text_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_clipboard_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_shortcut_editing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_picker_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_notebook_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_apple_shortcuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_meeting_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_choosers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app_state_bridge.cpp
)

# An AppState over fakes of every seam, for the tests of the core and of
# its Qt side.
wf_add_test_support(core
  HEADERS app_state_test_support.h clipboard_states.h relay_call.h simulated_application.h
  LINKS wf_core wf_dictation_test_support wf_menu_test_support wf_picker_test_support wf_platform_fake
        wf_test_support)

wf_add_test(core_state_test THREADS
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_lifecycle_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_actions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_subscriptions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_shortcut_editing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_dictation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../focus_handback_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../selection_capture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../prompt_placeholders_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_picker_actions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_notebook_actions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_unanswered_clipboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_automations_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_meeting_actions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_choosers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app_state_bridge_test.cpp
  LINKS wf_core wf_core_test_support wf_platform_fake)
if(TARGET core_state_test)
  target_compile_definitions(core_state_test PRIVATE WF_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
endif()
