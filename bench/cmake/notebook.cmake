# Loading, encoding and saving notebooks of 1,000, 10,000 and 100,000 entries
# and of 20 MB and 100 MB of long notes, beside the floors of the same file
# writes and reads.
wf_add_benchmark(notebook_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/notebook_bench.cpp
  LINKS wf_notebook wf_bench_test_support wf_platform_posix wf_platform_fake wf_test_support
  SMOKE "/1000/0/")
