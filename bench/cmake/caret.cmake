# Caret's message after a save: a selection of 40 characters and one of
# 50 MB, a log and a spreadsheet range whose first half is empty rows.
wf_add_benchmark(caret_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/caret_bench.cpp
  LINKS wf_caret
  SMOKE "BM_")
