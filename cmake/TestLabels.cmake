# What each kind of test is called in CTest, so the presets can pick them:
#   unit     every GoogleTest program (wf_add_test) but the galleries
#   gallery  the programs that render the views to images (LABEL gallery)
#   sweep    the sweep of long fields (tests/long_fields), which measures
#            the memory of the plain allocator and runs for a minute or two
#            (LABEL sweep): the default build's only
#   threads  the unit test programs that start threads (wf_add_test THREADS):
#            the tsan preset builds and runs only these
#   qt       the unit test programs that bring up a QApplication (QT)
#   e2e      black-box suites of the built binaries (tests/e2e)
#   bench    benchmark smoke runs (wf_add_benchmark, bench/)
#   node     needs the Node packages of tests/e2e (npm ci)
#   fuzz     corpus replays and short fuzz runs (wf_add_fuzz_target)
#   desktop  the desktop suite under Xvfb, once it exists
#   layering the include check (tests/layering)
#   package  what ships with the programs: their libraries' notices, the
#            install
#   eds, audio, speech  what needs the calendar service on a private bus,
#            a sound server, or the speech runtime (LABEL, beside unit)
# The targets wf_unit_tests, wf_thread_tests and wf_fuzz_targets build
# exactly the programs of unit, threads and fuzz, so the sanitizer builds
# compile nothing else.

# Test cases are listed when CTest runs rather than after each link: the
# build never runs a test program (a sanitizer report while listing would
# break the build), and CTest's environment (the sanitizer options of the
# test preset) reaches the listing too.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

add_custom_target(wf_unit_tests)
add_custom_target(wf_thread_tests)
add_custom_target(wf_fuzz_targets)

# Registers the cases of the GoogleTest program `name` with their labels and
# environment. The cases exist only once CTest has listed them, so the
# properties are set by a script CTest runs after the listing (handing list
# values through gtest_discover_tests's PROPERTIES splits them apart).
# ISOLATED: every case needs a process (and launcher session) of its own,
# in the sanitizer builds too.
#   wf_register_gtest(relay_test QT OFF THREADS ON LABEL "" ISOLATED OFF)
function(wf_register_gtest name)
  cmake_parse_arguments(ARG "" "QT;THREADS;LABEL;ISOLATED" "" ${ARGN})
  # The galleries render every view to images for a person to look at; they
  # find no memory faults the views' own tests miss, so the sanitizer builds
  # skip them. They skip the sweep too: it measures the plain allocator's
  # memory, and the sanitizers would slow it several times over.
  if(ARG_LABEL STREQUAL "gallery" OR ARG_LABEL STREQUAL "sweep")
    set(labels "")
  else()
    set(labels unit)
    add_dependencies(wf_unit_tests ${name})
  endif()
  if(ARG_THREADS)
    list(APPEND labels threads)
    add_dependencies(wf_thread_tests ${name})
  endif()
  if(ARG_QT)
    list(APPEND labels qt)
  endif()
  if(ARG_LABEL)
    list(APPEND labels ${ARG_LABEL})
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  if(WF_SANITIZE AND NOT ARG_ISOLATED)
    # One run of the whole program: a sanitizer's start-up costs several
    # times what most cases take, and its report names the case anyway.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}" TIMEOUT 1200)
    return()
  endif()
  gtest_discover_tests(${name} TEST_LIST ${name}_cases DISCOVERY_TIMEOUT 60)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(WRITE "${script}"
    "if(${name}_cases)\n"
    "  set_tests_properties(\${${name}_cases} PROPERTIES\n"
    "    LABELS \"${labels}\"\n"
    "    ENVIRONMENT \"${environment}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# Adds the fuzz target `name` to wf_fuzz_targets.
function(wf_register_fuzz_target name)
  add_dependencies(wf_fuzz_targets ${name})
endfunction()
