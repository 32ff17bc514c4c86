# A key press of wrenfold while another program holds the clipboard or the
# primary selection and answers at once (the floor), never, or in chunks
# without end; runs inside the desktop tests' session, with openbox. CI
# times the floor of a save.
if(TARGET wf_desktop_test_support AND TARGET wrenfold)
  wf_add_benchmark(clipboard_owner_bench
    SOURCES ${PROJECT_SOURCE_DIR}/bench/clipboard_owner_bench.cpp
    LINKS wf_desktop_test_support Qt6::Widgets
    LAUNCHER bash ${WF_DESKTOP_SESSION} --wm --
    SMOKE "BM_Press/0/")
  target_compile_definitions(clipboard_owner_bench PRIVATE WF_DESKTOP_TARGET_PATH="$<TARGET_FILE:desktop_target>"
                                                           WF_SELECTION_OWNER_PATH="$<TARGET_FILE:desktop_selection_owner>"
                                                           WF_WRENFOLD_PROGRAM="$<TARGET_FILE:wrenfold>")
  add_dependencies(clipboard_owner_bench desktop_target desktop_selection_owner wrenfold)
endif()
