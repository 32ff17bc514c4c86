# The calendar seam: calendars, events and the permission to read them. The
# seam header needs no source of its own; the fake arranges calendars,
# recurring and all-day events, and the user's answer to an access request.
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_calendar_store.cpp
)
wf_add_test(platform_calendar_test THREADS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_calendar_store_test.cpp
  LINKS wf_platform_fake)
