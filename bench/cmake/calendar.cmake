# The desktop's calendars through Evolution Data Server, over a calendar of
# 2,000 events (500 recurring): time to the first meetings after start, a
# month's range query, the expansion of a month; and the expansion of single
# events whose rules invite unbounded walks. On a private session bus.
if(TARGET wf_platform_eds)
  wf_add_benchmark(eds_calendar_bench
    SOURCES ${PROJECT_SOURCE_DIR}/bench/eds_calendar_bench.cpp
    LINKS wf_platform_eds wf_platform_linux wf_platform_posix wf_test_eds wf_test_qt_wait PkgConfig::EDS
    LAUNCHER ${PROJECT_SOURCE_DIR}/tests/support/eds_session.sh
    LABEL eds
    SMOKE "ExpandMonth|MonthRangeQuery|ExpandOneSeries")
endif()
