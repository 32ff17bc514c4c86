# The calendar seam: calendars, events and the permission to read them. The
# seam header needs no source of its own; the fake arranges calendars,
# recurring and all-day events, and the user's answer to an access request.
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_calendar_store.cpp
)
wf_add_test(platform_calendar_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_calendar_store_test.cpp
  LINKS wf_platform_fake)

# The desktop's calendars through Evolution Data Server. Its GLib, libecal
# and libical headers stay inside wf_platform_eds; the application reaches it
# through wf_platform_linux.
if(TARGET wf_platform_linux)
  add_library(wf_platform_eds STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../linux/ical_event_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_series_expander.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_zone_cache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_source.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_mirror.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_store.cpp
  )
  target_include_directories(wf_platform_eds PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(wf_platform_eds PUBLIC wf_platform PRIVATE PkgConfig::EDS)
  wf_target_defaults(wf_platform_eds)
  target_link_libraries(wf_platform_linux PUBLIC wf_platform_eds)

  # Each case runs on a private session bus in a throw-away home, where the
  # service starts on demand; the wrapper fails a case whose bus or services
  # outlive it.
  set(wf_eds_session ${PROJECT_SOURCE_DIR}/tests/support/eds_session.sh)
  wf_add_test(platform_eds_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_store_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_occurrences_test.cpp
    LINKS wf_platform_eds wf_test_eds
    LAUNCHER ${wf_eds_session}
    LABEL eds)
  add_dependencies(platform_eds_test eds_event_writer)
  wf_add_test(platform_eds_qt_test QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_store_qt_test.cpp
    LINKS wf_platform_linux wf_test_eds
    LAUNCHER ${wf_eds_session}
    LABEL eds)
  add_dependencies(platform_eds_qt_test eds_event_writer)
endif()
