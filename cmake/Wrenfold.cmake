# Helpers every subsystem uses. Explicit source lists only.

# Flags for our own code. Colour arithmetic must give exact bytes, so no
# floating-point contraction anywhere.
function(wf_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  if(WF_WERROR AND NOT WF_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(WF_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A logic library: plain C++ that must not see Qt. Its target is wf_<name>.
#   wf_add_logic_library(notebook SOURCES a.cpp b.cpp LINKS wf_platform)
function(wf_add_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(wf_${name} STATIC ${ARG_SOURCES})
  if(WF_FUZZ)
    # The fuzz build compiles only what its targets link.
    set_target_properties(wf_${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  target_include_directories(wf_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(wf_${name} PUBLIC wf_platform ${ARG_LINKS})
  wf_target_defaults(wf_${name})
endfunction()

# The Qt views of a subsystem: wf_<name>_ui, linking its logic library.
# Skipped in the fuzz build.
function(wf_add_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(WF_FUZZ)
    return()
  endif()
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(wf_${name}_ui STATIC ${ARG_SOURCES})
  set_target_properties(wf_${name}_ui PROPERTIES AUTOMOC ON)
  target_include_directories(wf_${name}_ui PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(wf_${name}_ui PUBLIC Qt6::Widgets ${ARG_LINKS})
  wf_target_defaults(wf_${name}_ui)
endfunction()

# A GoogleTest executable; every case is listed by CTest.
#   wf_add_test(notebook_store_test SOURCES notebook_store_test.cpp LINKS wf_notebook wf_platform_fake)
# QT: the test needs a QApplication (offscreen); it links wf_test_qt_main
# instead of gtest_main.
function(wf_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LINKS" ${ARGN})
  if(WF_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} wf_test_support wf_test_qt_main GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} wf_test_support GTest::gtest_main GTest::gmock)
  endif()
  wf_target_defaults(${name})
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark program under bench/. CTest runs it once, filtered to its
# smallest size (SMOKE is a --benchmark_filter regular expression), so CI
# proves it still builds and runs; real figures come from running it by hand.
# LAUNCHER: a command line the program runs under (a desktop session).
function(wf_add_benchmark name)
  cmake_parse_arguments(ARG "" "SMOKE" "SOURCES;LINKS;LAUNCHER" ${ARGN})
  if(WF_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  wf_target_defaults(${name})
  if(NOT ARG_SMOKE)
    set(ARG_SMOKE ".")
  endif()
  add_test(NAME bench.${name}
    COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}> --benchmark_filter=${ARG_SMOKE} --benchmark_min_time=0
            --benchmark_repetitions=1)
  set_tests_properties(bench.${name} PROPERTIES LABELS bench ENVIRONMENT "WF_BENCH_SMOKE=1")
endfunction()

# A libFuzzer target, built only in the fuzz preset. CTest replays the
# committed corpus, then fuzzes for about ten seconds with a fixed seed.
#   wf_add_fuzz_target(markdown_fuzz SOURCES markdown_fuzz.cpp LINKS wf_keys CORPUS corpus/markdown)
function(wf_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;LINKS" ${ARGN})
  if(NOT WF_FUZZ)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 10)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set(corpus "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS}")
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus")
  add_test(NAME fuzz.${name}.replay COMMAND ${name} -runs=0 ${corpus})
  add_test(NAME fuzz.${name}.run
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
            sh -c "rm -rf '${work}' && mkdir -p '${work}' && exec '$<TARGET_FILE:${name}>' -seed=1 -max_total_time=${ARG_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${work}' '${corpus}'")
  set_tests_properties(fuzz.${name}.replay fuzz.${name}.run PROPERTIES LABELS fuzz)
  set_tests_properties(fuzz.${name}.run PROPERTIES DEPENDS fuzz.${name}.replay)
endfunction()

# Includes <dir>/cmake/<name>.cmake for each listed area that exists yet. A
# subsystem built by several hands keeps one fragment per area, so its
# source lists grow without edits colliding.
macro(wf_include_fragments)
  foreach(_wf_fragment ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/cmake/${_wf_fragment}.cmake")
      include("${CMAKE_CURRENT_SOURCE_DIR}/cmake/${_wf_fragment}.cmake")
    endif()
  endforeach()
endmacro()
