# The settings window: its shell, the root that registers the sections and
# builds the selected one, and the sections themselves.
if(WF_FUZZ)
  return()
endif()

wf_add_ui_library(settings
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_sections.cpp
  LINKS wf_settings)

wf_add_test(settings_ui_test QT
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_sections_test.cpp
  LINKS wf_settings_ui Qt6::Test)
