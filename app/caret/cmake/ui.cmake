# Caret's Qt side: the theme's colours and fonts for every view, the symbol
# table with its bundled pictures, the feedback bubble and the colour
# picker. The bubble is shown in a floating panel (wf_picker_ui).
if(WF_FUZZ)
  return()
endif()

# The symbols' bundled pictures come from Debian's bootstrap-icons package
# (MIT licence), installed by scripts/setup.sh. Only the pictures the symbol
# table names are copied into the build tree and compiled in, with the
# package's copyright file beside them.
set(WF_SYMBOL_FILES
  star-fill calendar file-text shield-lock chevron-right chevron-down gear
  arrow-clockwise power book terminal-fill keyboard menu-button-wide people cursor-text
  link-45deg mic exclamation-triangle-fill check-circle-fill arrow-up-right envelope plus-circle dash-circle-fill list
  capslock-fill)
set(WF_BOOTSTRAP_ICONS_DIR /usr/share/bootstrap-icons/svg CACHE PATH "Bootstrap Icons' SVG folder")
set(WF_BOOTSTRAP_ICONS_COPYRIGHT /usr/share/doc/bootstrap-icons/copyright CACHE FILEPATH
    "Bootstrap Icons' copyright and licence")
set(_wf_symbols_dir ${CMAKE_CURRENT_BINARY_DIR}/symbols)
set(_wf_symbols_qrc "<RCC><qresource prefix=\"/symbols\">\n")
foreach(_wf_symbol ${WF_SYMBOL_FILES})
  if(NOT EXISTS ${WF_BOOTSTRAP_ICONS_DIR}/${_wf_symbol}.svg)
    message(FATAL_ERROR "${WF_BOOTSTRAP_ICONS_DIR}/${_wf_symbol}.svg is missing: "
                        "run scripts/setup.sh (it installs the bootstrap-icons package)")
  endif()
  configure_file(${WF_BOOTSTRAP_ICONS_DIR}/${_wf_symbol}.svg ${_wf_symbols_dir}/${_wf_symbol}.svg COPYONLY)
  string(APPEND _wf_symbols_qrc "  <file alias=\"${_wf_symbol}.svg\">symbols/${_wf_symbol}.svg</file>\n")
endforeach()
configure_file(${WF_BOOTSTRAP_ICONS_COPYRIGHT} ${_wf_symbols_dir}/LICENSE COPYONLY)
string(APPEND _wf_symbols_qrc "  <file alias=\"LICENSE\">symbols/LICENSE</file>\n</qresource></RCC>\n")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/symbols.qrc CONTENT "${_wf_symbols_qrc}")
install(FILES ${_wf_symbols_dir}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}/bootstrap-icons RENAME copyright)

wf_add_ui_library(caret
  SOURCES
    ${CMAKE_CURRENT_BINARY_DIR}/symbols.qrc
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/theme_colours.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/system_symbol.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/screen_areas.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/caret_feedback_view.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/caret_feedback_bubble.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/caret_colour_swatch.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/caret_colour_picker.cpp
  LINKS wf_caret wf_picker_ui Qt6::Svg)
set_target_properties(wf_caret_ui PROPERTIES AUTORCC ON)

wf_add_test(caret_ui_test QT
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/system_symbol_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/caret_feedback_bubble_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/caret_colour_picker_test.cpp
  LINKS wf_caret_ui wf_platform_fake Qt6::Test)

# The bubble in every face and the colour picker in its states, light and
# dark, into the gallery.
wf_add_test(caret_gallery_test QT LABEL gallery
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui/caret_gallery_test.cpp
  LINKS wf_caret_ui)
if(TARGET caret_gallery_test)
  target_compile_definitions(caret_gallery_test PRIVATE WF_GALLERY_DIR="${PROJECT_BINARY_DIR}/gallery")
endif()
