# The menu window over a heavy day: from the tray click to the window
# painted.
wf_add_benchmark(menu_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/menu_bench.cpp
  LINKS wf_menu_ui wf_menu_ui_test_support wf_platform_fake wf_test_support
  SMOKE "BM_")
