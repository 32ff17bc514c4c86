# The picker over 1,000 and 10,000 rows: a keystroke to the filtered list;
# the prompt picker painted with an ordinary description and a 256 KB one.
wf_add_benchmark(picker_window_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/picker_window_bench.cpp
          ${PROJECT_SOURCE_DIR}/bench/support/qt_benchmark_main.cpp
  LINKS wf_picker_ui wf_bench_test_support
  SMOKE "/1000/|Paint/50/")
