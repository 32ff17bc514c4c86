# An invitation repeating every minute with a UID, SUMMARY or LOCATION of
# 200 KB, beside one with short fields: its meetings, the menu's rows and the
# noted-meetings check, each in a process just started. A note of 1 MB and
# 10 MB without its front matter, as "Copy for Notion" copies it, beside
# copying its body. Rendering note templates of 20 KB and 80 KB of unclosed
# placeholders and formatting dates whose formats are unclosed brackets, each
# beside the same work on plain text.
wf_add_benchmark(meetings_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/meetings_bench.cpp ${PROJECT_SOURCE_DIR}/bench/support/probe_benchmark_main.cpp
  LINKS wf_meetings wf_meetings_test_support wf_menu wf_bench_test_support
  SMOKE "/20480/|/1048576/|/short/")
