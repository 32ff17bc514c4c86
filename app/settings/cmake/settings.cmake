# What the settings window decides without Qt: the version line, the maker's
# addresses (and what to say when the guide cannot be opened), the Formats section's examples, the welcome window's pages and
# the acknowledgements' texts.
target_sources(wf_settings PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/version_line.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/maker_addresses.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/guide_unopened_alert.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/format_reference.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/welcome_page.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/acknowledgement_texts.cpp
)
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/version_line.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS WF_APPLICATION_VERSION="${PROJECT_VERSION}")

# The guide page "Guides and tips" opens: installed into the documentation
# folder, and laid out the same way beside the built programs (building the
# wrenfold program makes it), so the running program finds it from its own
# folder whether it runs installed or from the build folder.
file(RELATIVE_PATH _wf_guide_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DOCDIR}/guide.html)
cmake_path(SET _wf_built_guide NORMALIZE "${PROJECT_BINARY_DIR}/bin/${_wf_guide_from_program}")
set(_wf_guide_source ${PROJECT_SOURCE_DIR}/docs/guide.html)
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/maker_addresses.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS WF_GUIDE_FROM_PROGRAM_FOLDER="${_wf_guide_from_program}"
                      WF_INSTALLED_GUIDE="${CMAKE_INSTALL_FULL_DOCDIR}/guide.html")
if(NOT WF_FUZZ)
  add_custom_command(OUTPUT ${_wf_built_guide}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_wf_guide_source} ${_wf_built_guide}
    DEPENDS ${_wf_guide_source}
    COMMENT "The guide page beside the built programs")
  add_custom_target(wf_guide_page DEPENDS ${_wf_built_guide})
  install(FILES ${_wf_guide_source} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

wf_add_test(settings_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/settings_logic_test.cpp
  LINKS wf_settings wf_platform_fake)
if(TARGET settings_test)
  # The guide the build laid out beside the programs, where the program looks.
  add_dependencies(settings_test wf_guide_page)
  target_compile_definitions(settings_test PRIVATE WF_BUILT_PROGRAMS="${PROJECT_BINARY_DIR}/bin"
                             WF_BUILT_GUIDE="${_wf_built_guide}" WF_GUIDE_SOURCE="${_wf_guide_source}")
endif()
