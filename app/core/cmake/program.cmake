# The wrenfold program, and what installing it puts beside it: the desktop
# entry that makes it the handler of "wrenfold:" addresses, and its icon.
wf_add_program(wrenfold
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../main.cpp
  LINKS wf_core_ui wf_settings_ui wf_dictation_ui wf_notebook_ui wf_picker_ui wf_platform_linux wf_platform_eds
        wf_platform_posix)
if(NOT WF_FUZZ)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/../wrenfold.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/../wrenfold.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # Its guide page (app/settings) is built with it, beside it.
  add_dependencies(wrenfold wf_guide_page)
endif()
