# Clocks, the main queue, serial queues and the global pool, child
# processes. Starting and reaping a child with plain POSIX calls sits beside
# the process seam in wf_platform. The real clock, queues and process runner
# need no Qt (the relay and test hosts use them) and live in
# wf_platform_posix; the Qt main queue and the watcher that hears of
# children ending on Qt's event loop live in wf_platform_linux.
target_sources(wf_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../main_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../serial_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../child_process.cpp
)
target_sources(wf_platform_posix PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../posix/system_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../posix/thread_queues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../posix/posix_process_runner.cpp
)
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/manual_scheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_serial_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_background_queues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_process_runner.cpp
)
if(TARGET wf_platform_linux)
  target_sources(wf_platform_linux PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_main_queue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/child_watcher.cpp
  )
endif()

wf_add_test(platform_queues_test THREADS
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../fake/manual_scheduler_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_background_queues_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_process_runner_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../posix/thread_queues_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../posix/posix_process_runner_test.cpp
  LINKS wf_platform_posix wf_platform_fake)
if(TARGET wf_platform_linux)
  wf_add_test(platform_queues_qt_test QT THREADS
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_main_queue_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/child_watcher_test.cpp
    LINKS wf_platform_linux wf_platform_posix wf_test_qt_wait)
endif()
