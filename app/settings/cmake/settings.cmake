# What the settings window decides without Qt: the version line, the maker's
# addresses, the Formats section's examples, the welcome window's pages and
# the acknowledgements' texts.
target_sources(wf_settings PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/version_line.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/maker_addresses.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/format_reference.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/welcome_page.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/acknowledgement_texts.cpp
)
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/version_line.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS WF_APPLICATION_VERSION="${PROJECT_VERSION}")
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/maker_addresses.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS WF_GUIDES_PAGE_ADDRESS="file://${CMAKE_INSTALL_FULL_DOCDIR}/README.md")
if(NOT WF_FUZZ)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

wf_add_test(settings_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/settings_logic_test.cpp
  LINKS wf_settings wf_platform_fake)
