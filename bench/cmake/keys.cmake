# One key event through the Vetch-key state machine and the shortcut lookup
# with 100 shortcuts: the Vetch key's press and release, a bound key, a key
# with no shortcut.
wf_add_benchmark(keys_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/keys_bench.cpp
  LINKS wf_keys wf_dictation_test_support wf_platform_fake
  SMOKE "BM_")
