# Caret's state model and its feedback messages; the status text counts down
# to the next meeting.
target_sources(wf_caret PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/caret_feedback.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/caret_state_model.cpp
)
target_link_libraries(wf_caret PUBLIC wf_meetings)

wf_add_test(caret_state_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/caret_feedback_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/caret_state_model_test.cpp
  LINKS wf_caret wf_platform_fake)
