# The Vetch key: the Caps Lock remap, the key interceptor with its held-key
# state machine and shortcut lookup, and the keystrokes it posts (copy,
# paste, text through the clipboard, key combinations). Push-to-talk comes
# from the dictation library, which needs nothing of this one.
target_sources(wf_keys PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../shortcut_for_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../caps_lock_remapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../keystrokes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../vetch_key_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../key_interceptor.cpp
)
target_link_libraries(wf_keys PUBLIC wf_dictation)
wf_add_test(keys_interceptor_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../shortcut_for_key_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../caps_lock_remapper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../keystrokes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../vetch_key_state_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../key_interceptor_test.cpp
  LINKS wf_keys wf_platform_fake)
