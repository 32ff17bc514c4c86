# The relay reading 1 MiB and 4 MiB of blank lines from its input, beside
# the same file split into lines by memchr.
wf_add_benchmark(relay_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/relay_bench.cpp
  LINKS wf_relay wf_test_support
  SMOKE "/1048576/")
