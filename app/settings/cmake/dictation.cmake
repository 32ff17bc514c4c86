# The Dictation section: what it shows for each status of the speech model
# and which dictate key it names (plain C++), its view and the spinner of a
# model being prepared.
target_sources(wf_settings PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/dictation_section.cpp)
target_link_libraries(wf_settings PUBLIC wf_keys wf_dictation)

wf_add_test(settings_dictation_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dictation_section_test.cpp
  LINKS wf_settings)

if(NOT TARGET wf_settings_ui)
  return()
endif()
target_sources(wf_settings_ui PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/activity_spinner.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/dictation_tab.cpp
)
target_link_libraries(wf_settings_ui PUBLIC wf_dictation)

wf_add_test(settings_dictation_ui_test QT
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui/dictation_tab_test.cpp
  LINKS wf_settings_ui wf_settings_ui_test_support wf_core_ui wf_platform_fake Qt6::Test)

# The section in its main statuses, light and dark, into the gallery.
wf_add_test(settings_dictation_gallery_test QT LABEL gallery
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui/dictation_tab_gallery_test.cpp
  LINKS wf_settings_ui wf_settings_ui_test_support wf_core_ui wf_platform_fake Qt6::Test)
if(TARGET settings_dictation_gallery_test)
  target_compile_definitions(settings_dictation_gallery_test PRIVATE WF_GALLERY_DIR="${PROJECT_BINARY_DIR}/gallery")
endif()
