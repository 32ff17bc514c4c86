# Coordinated reading and cloud placeholders in shared folders: the seam with
# its pass-through backend (Linux has neither) and the fake for tests.
target_sources(wf_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../file_coordination.cpp
)
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_file_coordination.cpp
)
wf_add_test(platform_coordination_test THREADS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../file_coordination_test.cpp
  LINKS wf_platform_fake)
