# The recognizer process: the frames exchanged with it (a library of their
# own, which wrenfold-recognizer links too) and the application's side that
# starts it and sends it recordings.
add_library(wf_dictation_channel STATIC ${CMAKE_CURRENT_LIST_DIR}/../recognizer_frame.cpp)
wf_own_headers(wf_dictation_channel app/dictation recognizer_frame.h)
target_link_libraries(wf_dictation_channel PUBLIC wf_platform_base)
wf_target_defaults(wf_dictation_channel)
if(WF_FUZZ)
  set_target_properties(wf_dictation_channel PROPERTIES EXCLUDE_FROM_ALL ON)
endif()

target_sources(wf_dictation PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../child_process_recognizer.cpp
)
target_link_libraries(wf_dictation PUBLIC wf_dictation_channel)
wf_add_test(dictation_recognizer_frame_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../recognizer_frame_test.cpp
  LINKS wf_dictation_channel wf_platform)

# Children that hang (scripts in the recognizer's place), stopped at the
# model store's deadlines on a virtual clock, with the store's work on
# background threads.
wf_add_test(dictation_recognizer_deadline_test THREADS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../child_process_recognizer_deadline_test.cpp
  LINKS wf_dictation wf_dictation_test_support wf_platform_fake wf_platform_posix)

# Against the real runtime and the tiny test model: loading, recognising,
# and damaged models that end the child but not us.
if(TARGET wrenfold-recognizer)
  wf_add_test(dictation_recognizer_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../child_process_recognizer_test.cpp
    LINKS wf_dictation wf_test_support
    LABEL speech)
  target_compile_definitions(dictation_recognizer_test PRIVATE
    WF_RECOGNIZER_PROGRAM="$<TARGET_FILE:wrenfold-recognizer>"
    WF_TINY_MODEL_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/tiny-transducer")
  add_dependencies(dictation_recognizer_test wrenfold-recognizer)
endif()

# The downloaded model on synthetic speech, where a developer has it.
if(TARGET wrenfold-recognizer)
  wf_add_test(dictation_parakeet_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/../parakeet_transcription_test.cpp
    LINKS wf_dictation wf_dictation_test_support wf_platform_fake
    LABEL speech)
  target_compile_definitions(dictation_parakeet_test PRIVATE
    WF_RECOGNIZER_PROGRAM="$<TARGET_FILE:wrenfold-recognizer>")
  add_dependencies(dictation_parakeet_test wrenfold-recognizer)
endif()
