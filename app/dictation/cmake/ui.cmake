# The alert about a microphone that cannot be used.
wf_add_ui_library(dictation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../ui/microphone_denied_alert.cpp
  LINKS wf_dictation)
wf_add_test(dictation_ui_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../ui/microphone_denied_alert_test.cpp
  LINKS wf_dictation_ui)
