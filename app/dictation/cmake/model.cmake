# The speech model store: its status and texts, the files and their
# download, the shared preparation of a recognizer, transcription.
target_sources(wf_dictation PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../dictation_model_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../dictation_model_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../disk_capacity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../model_manifest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../recognizer_task.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../dictation_model_store.cpp
)
wf_add_test(dictation_model_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../dictation_model_status_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../dictation_model_store_test.cpp
  LINKS wf_dictation wf_dictation_test_support wf_platform_fake)
