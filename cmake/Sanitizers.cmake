# Sanitizer builds (clang-19). WF_SANITIZE is what -fsanitize= gets:
#   address,undefined  preset asan: every library, the unit tests and the
#                      fuzz targets (the libraries also carry libFuzzer's
#                      coverage, so the fuzz targets need no build of their own)
#   thread             preset tsan: the test programs that start threads
# Undefined behaviour stops the program at the first report, so the test
# fails instead of printing and passing. Qt and the other system libraries
# are not instrumented; the presets point the runtime at
# tests/sanitizers/*.supp for the few reports that come from inside them.
set(WF_SANITIZE "" CACHE STRING "Sanitizers for our code: address,undefined or thread (clang only)")

if(WF_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "WF_SANITIZE needs clang (the asan and tsan presets use clang-19)")
  endif()
  if(WF_FUZZ)
    message(FATAL_ERROR "WF_SANITIZE and WF_FUZZ are separate builds")
  endif()
endif()

# The address build also builds the fuzz targets.
if(WF_SANITIZE MATCHES "address")
  set(WF_FUZZ_TARGETS ON)
else()
  set(WF_FUZZ_TARGETS ${WF_FUZZ})
endif()

function(wf_sanitizer_options target)
  if(NOT WF_SANITIZE)
    return()
  endif()
  target_compile_options(${target} PRIVATE
    -fsanitize=${WF_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(${target} PRIVATE -fsanitize=${WF_SANITIZE})
  get_target_property(type ${target} TYPE)
  if(WF_FUZZ_TARGETS AND type STREQUAL "STATIC_LIBRARY")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
