# The settings window: its shell, the root that registers the sections and
# builds the selected one, the sections built here, the welcome window and
# the acknowledgements.
if(WF_FUZZ)
  return()
endif()

# ---- The acknowledgements, from the installed packages' copyright files ----
# Every file the programs link, load, compile in or ship, by the package that
# owns it: Qt, ICU, OpenSSL's crypto library (loaded on first use), libplist,
# the C and C++ runtime, X11 and xcb, the calendar service's client, libcurl,
# soxr, nlohmann/json (compiled in) and Bootstrap Icons (pictures compiled in).
foreach(_wf_runtime libstdc++.so.6 libgcc_s.so.1 libc.so.6 libm.so.6)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_wf_runtime}
                  OUTPUT_VARIABLE _wf_runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND _wf_acknowledged_files ${_wf_runtime_path})
endforeach()
# The libraries found in other folders' scopes, looked up again here: the
# X server's client libraries (the keyboard and clipboard backends, XFixes
# counting the clipboard's changes, and the notebook widget's xcb), the
# model download's libcurl, the microphone's resampler and GLib under the
# calendar service's client.
pkg_check_modules(WF_ACKNOWLEDGED_LIBRARIES REQUIRED xcb x11 xtst xi xfixes xres libcurl soxr glib-2.0 gio-2.0 gobject-2.0)
get_target_property(_wf_json_includes nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
list(GET _wf_json_includes 0 _wf_json_include)
list(APPEND _wf_acknowledged_files
  $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::Svg>
  $<TARGET_FILE:Qt6::Multimedia>
  ${EDS_LINK_LIBRARIES} ${LIBICAL_LINK_LIBRARIES}
  $<TARGET_FILE:ICU::uc> $<TARGET_FILE:ICU::i18n> $<TARGET_FILE:ICU::data>
  $<TARGET_FILE:OpenSSL::Crypto>
  ${PLIST_LINK_LIBRARIES}
  ${WF_ACKNOWLEDGED_LIBRARIES_LINK_LIBRARIES}
  ${_wf_json_include}/nlohmann/json.hpp
  ${WF_BOOTSTRAP_ICONS_DIR}/gear.svg)
list(JOIN _wf_acknowledged_files "|" _wf_acknowledged_list)
# Then the speech runtime's notices (its libraries ship beside the
# recogniser and belong to no package) and, in full, the licences they name
# that are too long to repeat in each notice: the model credits promise the
# Apache License's full text.
set(_wf_full_licences "Apache-2.0|MPL-2.0|GPL-3")
set(_wf_acknowledgements_dir ${CMAKE_CURRENT_BINARY_DIR}/acknowledgements)
set(WF_ACKNOWLEDGEMENTS_FILE ${_wf_acknowledgements_dir}/Acknowledgements.txt)
add_custom_command(
  OUTPUT ${WF_ACKNOWLEDGEMENTS_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_wf_acknowledgements_dir}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WF_ACKNOWLEDGEMENTS_FILE} "-DFILES=${_wf_acknowledged_list}"
          -DSHIPPED_NOTICES=${WF_SPEECH_RUNTIME_NOTICES} "-DLICENCES=${_wf_full_licences}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/generate_acknowledgements.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/generate_acknowledgements.cmake
          ${CMAKE_CURRENT_SOURCE_DIR}/cmake/owning_package.cmake
          ${WF_SPEECH_RUNTIME_NOTICES}
  COMMENT "Collecting the acknowledgements from the packages' copyright files"
  VERBATIM)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/acknowledgements.qrc CONTENT
  "<RCC><qresource prefix=\"/acknowledgements\">\n  <file alias=\"Acknowledgements.txt\">acknowledgements/Acknowledgements.txt</file>\n</qresource></RCC>\n")
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/acknowledgements.qrc PROPERTIES
  OBJECT_DEPENDS ${WF_ACKNOWLEDGEMENTS_FILE})

wf_add_ui_library(settings
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings.qrc
    ${CMAKE_CURRENT_BINARY_DIR}/acknowledgements.qrc
    ${WF_ACKNOWLEDGEMENTS_FILE}
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_sections.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_split_view.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_view.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/terminal_scheme_rows.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/accessibility_banner.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/guides_row.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/acknowledgements_view.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/segment_button.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/general_tab.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/wrapping_label.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/formats_tab.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/menu_tab.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_root.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/welcome_view.cpp
  LINKS wf_settings wf_core wf_menu wf_caret_ui wf_notebook_ui Qt6::Svg)
set_target_properties(wf_settings_ui PROPERTIES AUTORCC ON)

# An AppState over fakes with the settings window's root, for its tests and
# gallery.
wf_add_test_support(settings_ui
  HEADERS ui/settings_test_support.h
  LINKS wf_settings_ui wf_core_test_support wf_core_ui wf_platform_fake)

wf_add_test(settings_ui_test QT
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_sections_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_view_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/general_tab_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/formats_tab_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/menu_tab_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/welcome_view_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_window_opening_test.cpp
  LINKS wf_settings_ui wf_settings_ui_test_support wf_core_ui wf_platform_fake wf_test_qt_views Qt6::Test)
if(TARGET settings_ui_test)
  target_compile_definitions(settings_ui_test PRIVATE
    WF_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures" WF_TEST_PROJECT_VERSION="${PROJECT_VERSION}")
endif()

# Every page of the settings window and the welcome window's steps, light
# and dark, into the gallery.
wf_add_test(settings_gallery_test QT LABEL gallery
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_gallery_test.cpp
  LINKS wf_settings_ui wf_settings_ui_test_support wf_core_ui wf_platform_fake Qt6::Test)
if(TARGET settings_gallery_test)
  target_compile_definitions(settings_gallery_test PRIVATE
    WF_GALLERY_DIR="${PROJECT_BINARY_DIR}/gallery" WF_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
endif()

# The programs' needed libraries each have their notice, the recogniser's
# speech runtime with the code it holds.
set(_wf_noticed_programs "$<TARGET_FILE:wrenfold>|$<TARGET_FILE:wrenfold-mcp>|$<TARGET_FILE:wrenfold-widget>")
if(TARGET wrenfold-recognizer)
  string(APPEND _wf_noticed_programs "|$<TARGET_FILE:wrenfold-recognizer>")
endif()
add_test(NAME acknowledgements.cover_every_needed_library
  COMMAND ${CMAKE_COMMAND} -DNOTICES=${WF_ACKNOWLEDGEMENTS_FILE} "-DPROGRAMS=${_wf_noticed_programs}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_acknowledgements.cmake)
set_tests_properties(acknowledgements.cover_every_needed_library PROPERTIES LABELS package)
