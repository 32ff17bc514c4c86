# The dictation controller: when a recording starts and ends, what becomes
# of it, and the interfaces through which it reaches the microphone and the
# speech model.
target_sources(wf_dictation PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../microphone_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../dictation_controller.cpp
)
target_link_libraries(wf_dictation PUBLIC wf_caret)
wf_add_test(dictation_controller_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../dictation_controller_test.cpp
  LINKS wf_dictation wf_dictation_test_support wf_platform_fake)
