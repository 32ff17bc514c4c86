# XML property lists read as the settings file is at start, each read the
# first of a process just started: an ordinary settings file and files at
# the XML bounds beside libplist's bare parse of the same bytes, and the
# check's own cost on files it refuses.
wf_add_benchmark(property_list_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/property_list_bench.cpp
  LINKS wf_bench_test_support PkgConfig::PLIST
  SMOKE "BM_ParseXml/(settings|keys_at_bound|refused_references_400000)/")
