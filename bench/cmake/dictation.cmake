# Loading the model, recognition's real-time factor (each beside the model
# store's deadline) and the time from the dictate key's release to the typed
# text, with the tiny test model (or the real one in WRENFOLD_PARAKEET_DIR).
# CTest runs the load and the shortest recording once.
if(TARGET wrenfold-recognizer)
  wf_add_benchmark(dictation_bench
    SOURCES
      ${PROJECT_SOURCE_DIR}/bench/dictation_bench.cpp
    LINKS wf_dictation wf_dictation_test_support wf_platform_fake wf_test_support
    SMOKE "BM_Load|/3/")
  target_compile_definitions(dictation_bench PRIVATE
    WF_RECOGNIZER_PROGRAM="$<TARGET_FILE:wrenfold-recognizer>"
    WF_TINY_MODEL_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/tiny-transducer")
  add_dependencies(dictation_bench wrenfold-recognizer)
endif()
