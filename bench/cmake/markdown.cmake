# Markdown to HTML, Slack markup and RTF on documents of 100 KB, 1 MB and
# 10 MB, with cmark converting the same document in the same run; the whole
# paste of oversized tables beside ordinary ones of their size, and of tables
# of megabytes with what they write and hold. cmark is
# found through pkg-config: Debian's CMake package for it also expects the
# cmark program, which libcmark-dev does not install.
if(NOT WF_FUZZ)
  pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark)
  wf_add_benchmark(markdown_bench
    SOURCES ${PROJECT_SOURCE_DIR}/bench/markdown_bench.cpp
    LINKS wf_keys wf_bench_test_support wf_platform_fake PkgConfig::CMARK
    SMOKE "/102400$|BM_PasteTable|BM_PasteShape")
endif()
