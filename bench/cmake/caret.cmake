# Caret's message after a save: a selection of 40 characters and one of
# 50 MB, a log and a spreadsheet range whose first half is empty rows.
wf_add_benchmark(caret_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/caret_bench.cpp
  LINKS wf_caret
  SMOKE "BM_")

# A terminal colour scheme read as Ghostty's theme and as an import: a
# binary colour file of 1.5 KB, the same with an array of 250,000 shared
# references (250 KB), and one at the value cap, beside libplist's bare
# parse of the same bytes.
wf_add_benchmark(terminal_scheme_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/terminal_scheme_bench.cpp
  LINKS wf_caret wf_test_support PkgConfig::PLIST
  SMOKE "/0/")
