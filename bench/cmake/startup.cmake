# Starting wrenfold on an X11 desktop with a tray, beside the floor: a
# minimal Qt Widgets program with a tray icon, built here with the same
# compiler and flags. Runs inside the desktop tests' session, with trayer.
if(TARGET wf_desktop_test_support AND TARGET wrenfold)
  pkg_check_modules(STARTUP_X11 REQUIRED IMPORTED_TARGET x11)
  add_executable(startup_floor ${PROJECT_SOURCE_DIR}/bench/startup_floor.cpp)
  wf_check_includes(startup_floor)
  target_link_libraries(startup_floor PRIVATE Qt6::Widgets)
  wf_target_defaults(startup_floor)

  wf_add_benchmark(startup_bench
    SOURCES ${PROJECT_SOURCE_DIR}/bench/startup_bench.cpp
    LINKS wf_core wf_bench_test_support PkgConfig::STARTUP_X11
    LAUNCHER bash ${WF_DESKTOP_SESSION} --tray --
    SMOKE "BM_")
  target_compile_definitions(startup_bench PRIVATE WF_APP_PROGRAM="$<TARGET_FILE:wrenfold>"
                                                   WF_FLOOR_PROGRAM="$<TARGET_FILE:startup_floor>")
  add_dependencies(startup_bench wrenfold startup_floor)
endif()
