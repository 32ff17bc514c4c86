# One read_file of a 4 KB note through wrenfold-mcp and the bridge, against
# the same read through the reference filesystem MCP server and against a
# minimal server that answers at once (the floor the client itself sets), all
# three on the official client (a Node script, with the Node packages of
# tests/e2e: without them it does not run, and e2e.node_packages says what to
# install), median and p90, on the machine as it is and with every core kept
# busy. CTest runs a handful of reads under one busy process so the script
# does not rot; real figures come from running it by hand:
#   WRENFOLD_MCP=... WRENFOLD_BRIDGE_HOST=... taskset -c 2-7 node bench/bridge_read_bench.mjs
if(TARGET wrenfold-mcp AND TARGET bridge_test_host)
  find_program(WF_NODE node)
  if(NOT WF_NODE)
    set(WF_NODE node)
  endif()
  add_test(NAME bench.bridge_read
    COMMAND ${CMAKE_COMMAND} -E env
            WRENFOLD_MCP=$<TARGET_FILE:wrenfold-mcp>
            WRENFOLD_BRIDGE_HOST=$<TARGET_FILE:bridge_test_host>
            WF_BENCH_SMOKE=1
            ${WF_NODE} ${PROJECT_SOURCE_DIR}/bench/bridge_read_bench.mjs)
  set_tests_properties(bench.bridge_read PROPERTIES
    LABELS "bench;node" FIXTURES_REQUIRED node_packages TIMEOUT 120)
endif()

# The tool service in process: a read_file of a 4 KB note among 1, 1,000 and
# 10,000 entries, and list_spaces; a create_file into a 20 MB notebook beside
# one atomic write of that size; the first list_files over a note of 50 MB
# of line breaks in a process just started, beside the same over a short
# note; the meetings space listing an invitation repeating every minute with
# a field of 200 KB beside short fields, and the names of 5,000 to 20,000
# meetings beside naming each alone.
wf_add_benchmark(bridge_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/bridge_bench.cpp ${PROJECT_SOURCE_DIR}/bench/support/probe_benchmark_main.cpp
  LINKS wf_bridge wf_bridge_test_support wf_meetings_test_support wf_bench_test_support wf_platform_fake
        wf_test_support
  SMOKE "BM_ReadNote/1$|BM_ListSpaces|BM_FirstListLineBreaksNote/0/|BM_ListInvitation/short|BM_MeetingNames(Floor)?/5000")
# create_file with 0 (the floor), 1,000, 2,000 and 5,000 stored receipts,
# over the user defaults' real file: median and p90 of one call.
wf_add_benchmark(bridge_create_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/bridge_create_bench.cpp
  LINKS wf_bridge wf_bridge_test_support wf_platform_fake wf_platform_posix wf_test_support
  SMOKE "BM_CreateFile/0/")
