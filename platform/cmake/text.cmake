# ICU text and date helpers: canonical equality and order, characters,
# white space and lines, case, regular expressions, time zones, calendars and
# date formats.
target_sources(wf_platform_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../base/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/search_fold.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/text_arena.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/regex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/locale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/time_zone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/calendar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/date_format.cpp
)
wf_add_test(platform_text_test THREADS
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../base/text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/search_fold_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/text_arena_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/regex_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/time_zone_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/calendar_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/date_format_test.cpp
  LINKS wf_platform_base)
