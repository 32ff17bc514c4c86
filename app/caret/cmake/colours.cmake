# Caret colours and theme roles, terminal scheme files and their mapping to
# caret tones, following Ghostty's theme, and the terminal scheme store.
# rgb_colour.h, colour_contrast, caret_colour and theme are built into the
# widget too: they need nothing beyond wf_platform.
target_sources(wf_caret PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/colour_contrast.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control_edge_colour.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/caret_colour.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/theme.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app_appearance.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/colour_space_conversion.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/hex_colour.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/iterm_colors_file.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base16_file.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ghostty_theme_file.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_scheme.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_scheme_mapping.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ghostty_config.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_scheme_store.cpp
)

wf_add_test(caret_colours_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/caret_colour_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/theme_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/control_edge_colour_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/colour_space_conversion_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/terminal_scheme_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/terminal_scheme_fixtures_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ghostty_theme_file_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/terminal_scheme_mapping_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ghostty_config_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/terminal_scheme_store_test.cpp
  LINKS wf_caret wf_platform_fake wf_test_libplist_steps)
if(TARGET caret_colours_test)
  target_compile_definitions(caret_colours_test PRIVATE
    WF_SCHEME_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/schemes")
endif()

wf_add_fuzz_target(terminal_scheme_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/terminal_scheme_fuzz.cpp
  LINKS wf_caret
  CORPUS fuzz/corpus/terminal_scheme)
wf_add_fuzz_target(ghostty_lines_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ghostty_lines_fuzz.cpp
  LINKS wf_caret
  CORPUS fuzz/corpus/ghostty_lines)
