# Starting wrenfold offscreen over a notebook of 10,000 entries and 200
# shortcuts: time until it answers a second launch, and resident memory.
wf_add_benchmark(app_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/app_bench.cpp
  LINKS wf_core wf_bench_test_support wf_platform_posix wf_test_support
  SMOKE "BM_")
if(TARGET app_bench)
  target_compile_definitions(app_bench PRIVATE WF_APP_PROGRAM="$<TARGET_FILE:wrenfold>")
  add_dependencies(app_bench wrenfold)
endif()
