# The notebook window over 1,000 and 100,000 entries: opening it to its
# first paint, and a search keystroke to the updated list; over one note of
# 1 MB and 10 MB: opening it beside one layout of the note, a pointer move,
# a repaint and a press on its text; over one note of a single word of
# 100 KB and 1 MB, and of 1 MB of words of 4,095 characters: opening it
# beside one layout of an article of 1 MB; over one note whose
# application's name or page's host is 1 MB or 8 MB: opening it beside the
# same note with ordinary ones; over 1,000 notes of 10 KB: a letter typed in
# the entry list; over 40,000 days keyed by decomposed accents: opening it
# in a process just started, beside the same keys precomposed.
wf_add_benchmark(notebook_window_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/notebook_window_bench.cpp
          ${PROJECT_SOURCE_DIR}/bench/support/qt_benchmark_main.cpp
  LINKS wf_notebook_ui wf_bench_test_support wf_platform_posix wf_platform_fake wf_test_support
  SMOKE "/1000/")
