# Helpers every subsystem uses. Explicit source lists only.

include(${CMAKE_CURRENT_LIST_DIR}/Layering.cmake)

# What a person runs: every deliverable program with what it needs beside it
# in bin/, and nothing of the tests. scripts/run.sh builds only this target
# (the build preset "programs"); tests/layering checks that it stays so.
if(NOT WF_FUZZ)
  add_custom_target(wf_programs)
endif()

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
  wf_sanitizer_options(${target})
  wf_library_build_options(${target})
endfunction()

# A logic library: plain C++ that must not see Qt. Its target is wf_<name>;
# it owns the headers of the folder it is declared in (cmake/Layering.cmake).
# Sources may come later from the folder's fragments; a library that ends
# up with none fails the configure step.
#   wf_add_logic_library(notebook SOURCES a.cpp b.cpp LINKS wf_platform)
function(wf_add_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(wf_${name} STATIC ${ARG_SOURCES})
  if(WF_FUZZ)
    # The fuzz build compiles only what its targets link.
    set_target_properties(wf_${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  wf_own_folder(wf_${name} ${folder})
  target_link_libraries(wf_${name} PUBLIC wf_platform ${ARG_LINKS})
  wf_target_defaults(wf_${name})
endfunction()

# The Qt views of a subsystem: wf_<name>_ui, linking its logic library and
# owning the headers of the subsystem's ui/ folder. Skipped in the fuzz
# build.
function(wf_add_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(WF_FUZZ)
    return()
  endif()
  add_library(wf_${name}_ui STATIC ${ARG_SOURCES})
  set_target_properties(wf_${name}_ui PROPERTIES AUTOMOC ON)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/ui)
  wf_own_folder(wf_${name}_ui ${folder})
  target_link_libraries(wf_${name}_ui PUBLIC Qt6::Widgets ${ARG_LINKS})
  wf_target_defaults(wf_${name}_ui)
endfunction()

# A deliverable program (wrenfold, wrenfold-mcp, wrenfold-widget): built
# into the one bin/ folder of the build tree, where the programs sit side by
# side as they do once installed, and installed into bin/ (in COMPONENT when
# given). Skipped in the fuzz build.
#   wf_add_program(wrenfold SOURCES main.cpp LINKS wf_core_ui)
function(wf_add_program name)
  cmake_parse_arguments(ARG "" "COMPONENT" "SOURCES;LINKS" ${ARGN})
  if(WF_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  wf_check_includes(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  wf_target_defaults(${name})
  add_dependencies(wf_programs ${name})
  set_property(GLOBAL APPEND PROPERTY WF_PROGRAMS ${name})
  if(ARG_COMPONENT)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${ARG_COMPONENT})
  else()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()

# A module of the program (platform/base/plugin_module.h): a shared object
# the program loads when a feature is first used, so the libraries only
# that feature needs are not mapped at every start. It is built into bin/
# beside the programs, where they look for it, and installed there. ENTRY
# is the header naming its file and its extern "C" entry point; it belongs
# to an interface target of its own (ENTRY_TARGET, linking ENTRY_LINKS)
# that the module and the program loading it both link. The static
# libraries it links carry their own copies of our helpers, kept private to
# the module, and are built for it with wf_linked_into_modules. The program
# depends on its modules, so building the program builds them.
#   wf_add_plugin_module(wrenfold-calendar ENTRY platform/linux/calendar_module.h ENTRY_TARGET wf_calendar_module
#                        ENTRY_LINKS wf_platform SOURCES calendar_module.cpp LINKS wf_platform_eds)
function(wf_add_plugin_module name)
  cmake_parse_arguments(ARG "" "ENTRY;ENTRY_TARGET" "ENTRY_LINKS;SOURCES;LINKS" ${ARGN})
  get_filename_component(entry_folder ${ARG_ENTRY} DIRECTORY)
  get_filename_component(entry_header ${ARG_ENTRY} NAME)
  if(WF_FUZZ)
    wf_set_headers_apart(${entry_folder} ${entry_header})
    return()
  endif()
  add_library(${ARG_ENTRY_TARGET} INTERFACE)
  target_link_libraries(${ARG_ENTRY_TARGET} INTERFACE ${ARG_ENTRY_LINKS})
  wf_own_headers(${ARG_ENTRY_TARGET} ${entry_folder} ${entry_header})

  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  wf_check_includes(${name})
  target_link_libraries(${name} PRIVATE ${ARG_ENTRY_TARGET} ${ARG_LINKS})
  target_link_options(${name} PRIVATE LINKER:--exclude-libs,ALL)
  if(NOT WF_SANITIZE)
    # A symbol missing from the module is a link error, not a failure at
    # the first use; the sanitizers' runtime is only in the program.
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  wf_target_defaults(${name})
  set_property(GLOBAL APPEND PROPERTY WF_PROGRAM_MODULES ${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# A static library that modules of the program link as well as the
# programs: position-independent, and without the calls through the
# procedure linkage table that position-independent code would otherwise
# make between its own functions (nothing interposes them).
function(wf_linked_into_modules target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
endfunction()

# A GoogleTest executable; every case is listed by CTest.
#   wf_add_test(notebook_store_test SOURCES notebook_store_test.cpp LINKS wf_notebook wf_platform_fake)
# QT: the test needs a QApplication (offscreen); it links wf_test_qt_main
# instead of gtest_main. THREADS: the program starts threads (the tsan
# preset runs it). LABEL: a further CTest label for every case (gallery for
# the tests that render the gallery, eds for those on a private session bus,
# audio and speech for those that need a real sound server or speech
# runtime), so `ctest -L <label>` picks them. LAUNCHER: a command (with its
# arguments) that runs the test program, for listing and for each case (a
# private session bus, say).
function(wf_add_test name)
  cmake_parse_arguments(ARG "QT;THREADS" "LABEL" "SOURCES;LINKS;LAUNCHER" ${ARGN})
  if(WF_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  wf_check_includes(${name})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} wf_test_support wf_test_qt_main GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} wf_test_support GTest::gtest_main GTest::gmock)
  endif()
  wf_target_defaults(${name})
  wf_test_build_options(${name})
  if(ARG_LAUNCHER)
    # CTest runs the program, for listing and for each case, through the
    # target's emulator.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_LAUNCHER}")
  endif()
  if(ARG_LAUNCHER)
    set(isolated ON)
  else()
    set(isolated OFF)
  endif()
  wf_register_gtest(${name} QT ${ARG_QT} THREADS ${ARG_THREADS} LABEL "${ARG_LABEL}" ISOLATED ${isolated})
endfunction()

# What only the tests of a library use (shared fixtures, fakes of peers):
# wf_<name>_test_support, owning the named headers of the folder it is
# declared in and linking LINKS. Tests, benchmarks and other test supports
# link it; libraries never see it. Skipped in the fuzz build.
#   wf_add_test_support(meetings HEADERS meeting_test_support.h LINKS wf_meetings)
function(wf_add_test_support name)
  cmake_parse_arguments(ARG "" "" "HEADERS;SOURCES;LINKS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(WF_FUZZ)
    wf_set_headers_apart(${folder} ${ARG_HEADERS})
    return()
  endif()
  set(target wf_${name}_test_support)
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    wf_target_defaults(${target})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
  wf_own_headers(${target} ${folder} ${ARG_HEADERS})
endfunction()

# A Google Benchmark program under bench/. CTest runs it once, filtered to its
# smallest size (SMOKE is a --benchmark_filter regular expression), so CI
# proves it still builds and runs; real figures come from running it by hand.
# LAUNCHER and LABEL as for wf_add_test.
function(wf_add_benchmark name)
  cmake_parse_arguments(ARG "" "SMOKE;LABEL" "SOURCES;LINKS;LAUNCHER" ${ARGN})
  if(WF_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  wf_check_includes(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  wf_target_defaults(${name})
  if(NOT ARG_SMOKE)
    set(ARG_SMOKE ".")
  endif()
  add_test(NAME bench.${name}
    COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}> --benchmark_filter=${ARG_SMOKE} --benchmark_min_time=0
            --benchmark_repetitions=1)
  set(labels bench ${ARG_LABEL})
  set_tests_properties(bench.${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "WF_BENCH_SMOKE=1")
endfunction()

# A libFuzzer target, built only in the fuzz and asan presets. CTest replays the
# committed corpus, then fuzzes for about ten seconds with a fixed seed.
#   wf_add_fuzz_target(markdown_fuzz SOURCES markdown_fuzz.cpp LINKS wf_keys CORPUS corpus/markdown)
function(wf_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;LINKS" ${ARGN})
  if(NOT WF_FUZZ_TARGETS)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 10)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  wf_check_includes(${name})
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
  wf_register_fuzz_target(${name})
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
