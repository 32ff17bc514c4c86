# Rendering note templates of 20 KB and 80 KB of unclosed placeholders and
# formatting dates whose formats are unclosed brackets, each beside the same
# work on plain text.
wf_add_benchmark(meetings_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/meetings_bench.cpp
  LINKS wf_meetings wf_meetings_test_support
  SMOKE "/20480/")
