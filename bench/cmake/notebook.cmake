# Loading, encoding and saving notebooks of 1,000, 10,000 and 100,000 entries.
wf_add_benchmark(notebook_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/notebook_bench.cpp
  LINKS wf_notebook wf_bench_test_support wf_platform_posix wf_platform_fake wf_test_support
  SMOKE "/1000/")
