# The Vetch key for real under Xvfb: Caps Lock and a key pressed through
# XTest, to the action dispatched and to the date text in the target
# program, median and p99, and the keys that leaked to the target. Runs
# inside the desktop tests' session.
if(TARGET wf_desktop_test_support)
  wf_add_benchmark(desktop_bench
    SOURCES ${PROJECT_SOURCE_DIR}/bench/desktop_bench.cpp
    LINKS wf_desktop_test_support Qt6::Widgets
    LAUNCHER bash ${WF_DESKTOP_SESSION} --
    SMOKE "/20$")
  target_compile_definitions(desktop_bench PRIVATE WF_DESKTOP_TARGET_PATH="$<TARGET_FILE:desktop_target>")
  add_dependencies(desktop_bench desktop_target)
endif()
