# Compile time of the test programs, which are most of the build (see
# docs/ARCHITECTURE.md, "Build speed", for the figures):
# - Optimisation and full debug information cost a test file two to three
#   times its parse. Test programs are built with -Og (clang: -O1, which the
#   sanitizers want anyway) and line tables only (-g1): enough for a
#   backtrace with file and line. The libraries they test keep the preset's
#   flags, so the code under test is the code that ships.
# - The files of one test program share GoogleTest's, GoogleMock's and the
#   JSON library's template instances: each program compiles in batches of
#   files (a unity build), so those are parsed and instantiated once per
#   batch. Helpers in a test file's anonymous namespace therefore need names
#   no other test file of the same program uses.
# - Precompiled headers made the build slower with g++, with or without the
#   unity build, and are not used.
# WF_TEST_DEBUG_INFO=-g gives the test programs full debug information for a
# debugging session; WF_TEST_UNITY_BUILD=OFF compiles each test file alone
# (to find which file a slow or broken batch comes from).
set(WF_TEST_DEBUG_INFO "-g1" CACHE STRING "Debug information of the test programs (-g1 line tables, -g full)")
option(WF_TEST_UNITY_BUILD "Compile each test program's files in batches" ON)

function(wf_test_build_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(optimise -O1)
  else()
    set(optimise -Og)
  endif()
  target_compile_options(${target} PRIVATE ${optimise} ${WF_TEST_DEBUG_INFO})
  if(WF_TEST_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# The libraries compile in batches too: the files of one library share the
# standard library's, Qt's and the JSON library's headers and template
# instances. Helpers in a source file's anonymous namespace need names no
# other file of the same library uses.
option(WF_LIBRARY_UNITY_BUILD "Compile each library's files in batches" ON)

function(wf_library_build_options target)
  get_target_property(type ${target} TYPE)
  if(WF_LIBRARY_UNITY_BUILD AND type STREQUAL "STATIC_LIBRARY")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    # Sources still arrive from the folder's fragments: look at them once
    # the whole project is read.
    # (A deferred call reads its arguments when it runs: name the target now.)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL wf_keep_xlib_files_apart [[${target}]])")
  endif()
endfunction()

# Xlib's headers define macros named Status, Bool, None, Success... that
# break every header after them in a batch (Qt's first): a file that
# includes them compiles alone.
function(wf_keep_xlib_files_apart target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE path)
    file(STRINGS ${path} xlib REGEX "^#include <X11/" LIMIT_COUNT 1)
    if(xlib)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
