# The calendar seam: calendars, events and the permission to read them. The
# seam header needs no source of its own; the fake arranges calendars,
# recurring and all-day events, and the user's answer to an access request.
# The store made after start-up stands in for the real one until then.
target_sources(wf_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../deferred_calendar_store.cpp
)
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_calendar_store.cpp
)
wf_add_test(platform_calendar_test THREADS
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_calendar_store_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../deferred_calendar_store_test.cpp
  LINKS wf_platform_fake)

# The desktop's calendars through Evolution Data Server, in a library of
# its own: wf_platform_eds. It owns its headers in platform/linux; only
# eds_calendar_store.h is meant for the program, and it names no GLib,
# libecal or libical type, so those stay private to the library (the others
# are for its own tests, which link the service's libraries themselves).
if(TARGET wf_platform_linux)
  add_library(wf_platform_eds STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../linux/ical_event_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/recurrence_days.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/lunisolar_days.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_zoned_times.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_zone_clock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_rule_walk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_rule_walk_counted_restart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_series_expander.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_zone_cache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_source.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_mirror.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_store.cpp
  )
  wf_own_headers(wf_platform_eds platform/linux
    eds_calendar_store.h eds_calendar_mirror.h eds_calendar_source.h eds_series_expander.h eds_zone_cache.h
    eds_rule_walk.h eds_zone_clock.h eds_zoned_times.h recurrence_days.h lunisolar_days.h glib_ref.h ical_event_fields.h)
  target_link_libraries(wf_platform_eds PUBLIC wf_platform PRIVATE PkgConfig::EDS)
  wf_target_defaults(wf_platform_eds)
  wf_linked_into_modules(wf_platform_eds)

  # The program maps none of it at start: it loads the module
  # wrenfold-calendar.so, which holds the store and the service's libraries,
  # after start-up (calendar_module.h names its entry point).
  wf_add_plugin_module(wrenfold-calendar
    ENTRY platform/linux/calendar_module.h ENTRY_TARGET wf_calendar_module ENTRY_LINKS wf_platform
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../linux/calendar_module.cpp
    LINKS wf_platform_eds)

  # Each case runs on a private session bus in a throw-away home, where the
  # service starts on demand; the wrapper fails a case whose bus or services
  # outlive it.
  set(wf_eds_session ${PROJECT_SOURCE_DIR}/tests/support/eds_session.sh)
  wf_add_test(platform_eds_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_store_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_occurrences_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_series_expander_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_rule_walk_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/recurrence_days_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/lunisolar_days_test.cpp
    LINKS wf_platform_eds wf_platform_posix wf_test_eds wf_test_libical_candidates wf_test_eds_view_starts
    LAUNCHER ${wf_eds_session}
    LABEL eds)
  add_dependencies(platform_eds_test eds_event_writer)
  wf_add_test(platform_eds_qt_test QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../linux/eds_calendar_store_qt_test.cpp
    LINKS wf_platform_eds wf_platform_linux wf_platform_posix wf_test_eds wf_test_qt_wait
    LAUNCHER ${wf_eds_session}
    LABEL eds)
  add_dependencies(platform_eds_qt_test eds_event_writer)
endif()
