# The notebook widget rebuilt over 100,000 entries, over a 10 MB note and
# over 8 MB of empty spreadsheet cells (tabs, or no-break spaces after a
# paragraph), and started over a note of 50 MB of line breaks in a process
# just started, beside the same widget over an empty notebook and a short
# note.
wf_add_benchmark(widget_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/widget_bench.cpp
          ${PROJECT_SOURCE_DIR}/bench/support/qt_benchmark_main.cpp
  LINKS wf_widget_ui wf_bench_test_support wf_platform_fake wf_test_support
  SMOKE "/0/")
