# The keyboard's one key-code table, shared by the keyboard backends and
# the settings window's recorders.
target_sources(wf_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../base/key_positions.cpp
)
wf_add_test(platform_keyboard_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../base/key_positions_test.cpp
  LINKS wf_platform)
if(TARGET wf_platform_linux)
  target_sources(wf_platform_linux PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_key_event_codes.cpp
  )
endif()
