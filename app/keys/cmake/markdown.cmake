# Markdown into HTML, Slack markup and aligned plain-text tables; RTF from
# that HTML; the rich paste that writes them to the pasteboard per target.
target_sources(wf_keys PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../pattern_rewrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../inline_rewrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../markdown_line_patterns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../markdown_converter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../slack_markup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../table_fill_budget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../plain_text_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../rtf_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../html_to_rtf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../rich_paste.cpp
)

# The inline passes as regular expressions run by ICU: the reference the
# scanners are compared with, by the tests and the fuzz target (so it is
# made in the fuzz build too).
add_library(wf_keys_markdown_reference INTERFACE)
target_link_libraries(wf_keys_markdown_reference INTERFACE wf_keys)
wf_own_headers(wf_keys_markdown_reference app/keys markdown_reference.h)

# Includes the read-back of our RTF by unrtf (skipped where it is missing).
wf_add_test(keys_markdown_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../pattern_rewrite_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../inline_rewrite_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../markdown_converter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../slack_markup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../markdown_line_patterns_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../table_fill_budget_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../plain_text_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../html_to_rtf_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../rich_paste_test.cpp
  LINKS wf_keys wf_keys_markdown_reference wf_platform_posix wf_platform_fake)

wf_add_fuzz_target(markdown_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../fuzz/markdown_fuzz.cpp
  LINKS wf_keys wf_keys_markdown_reference
  CORPUS fuzz/markdown_corpus)
