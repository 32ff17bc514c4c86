# The wrenfold program, and what installing it puts beside it: the desktop
# entry that makes it the handler of "wrenfold:" addresses, and its icon.
wf_add_program(wrenfold
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../main.cpp
  LINKS wf_core_ui wf_settings_ui wf_dictation_ui wf_notebook_ui wf_picker_ui wf_platform_linux wf_platform_posix
        wf_calendar_module wf_microphone_module wf_model_download_module)
# Its modules, loaded from beside it when their features are first used:
# building the program builds them.
if(TARGET wrenfold)
  add_dependencies(wrenfold wrenfold-calendar wrenfold-microphone wrenfold-model-download)
endif()
if(NOT WF_FUZZ)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/../wrenfold.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/../wrenfold.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # Its guide page (app/settings) is built with it, beside it.
  add_dependencies(wrenfold wf_guide_page)
endif()

wf_add_test(core_program_modules_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../program_modules_test.cpp
  LINKS wf_calendar_module wf_microphone_module wf_model_download_module)
if(TARGET core_program_modules_test)
  add_dependencies(core_program_modules_test wrenfold-calendar wrenfold-microphone wrenfold-model-download)
  target_compile_definitions(core_program_modules_test PRIVATE
    WF_PROGRAM="$<TARGET_FILE:wrenfold>"
    WF_CALENDAR_MODULE="$<TARGET_FILE:wrenfold-calendar>"
    WF_MICROPHONE_MODULE="$<TARGET_FILE:wrenfold-microphone>"
    WF_MODEL_DOWNLOAD_MODULE="$<TARGET_FILE:wrenfold-model-download>")
endif()
