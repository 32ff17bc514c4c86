# What the application core holds of dictation, and whether this computer
# can dictate at all.
target_sources(wf_dictation PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../dictation_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../dictation_wiring.cpp
)
wf_add_test(dictation_wiring_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../dictation_wiring_test.cpp
  LINKS wf_dictation wf_dictation_test_support wf_platform_posix wf_platform_fake)
if(TARGET wrenfold-recognizer)
  target_compile_definitions(dictation_wiring_test PRIVATE WF_RECOGNIZER_PROGRAM="$<TARGET_FILE:wrenfold-recognizer>")
  add_dependencies(dictation_wiring_test wrenfold-recognizer)
endif()
