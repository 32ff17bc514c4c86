# Desktop seams: pasteboard, keyboard event tap and key synthesis, workspace,
# widget reloads, folder watching, Accessibility trust, the Caps Lock remap,
# activation of this application, login items. The pasteboard's reads keep
# one rule for every backend (an action's time, a holder that did not
# answer); the paste sessions that put the user's clipboard back after a
# paste of ours are written against the pasteboard seam alone.
target_sources(wf_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../pasteboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../paste_sessions.cpp
)
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_pasteboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_event_tap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_key_synthesizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_workspace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_directory_watcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_caps_lock_remap.cpp
)
wf_add_test(platform_desktop_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_pasteboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_event_tap_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_key_synthesizer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_workspace_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fake/fake_directory_watcher_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../pasteboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../paste_sessions_test.cpp
  LINKS wf_platform_fake)

if(TARGET wf_platform_linux)
  target_sources(wf_platform_linux PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_pasteboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_workspace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/accessibility_help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/inotify_directory_watcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/linux_accessibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_application_activation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/autostart_login_items.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_alerts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_file_chooser.cpp
  )
  wf_add_test(platform_desktop_qt_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_pasteboard_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_workspace_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/linux_accessibility_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_accessibility_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/inotify_directory_watcher_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/autostart_login_items_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_alerts_test.cpp
    LINKS wf_platform_linux wf_platform_fake wf_test_qt_wait
    QT)
  # The workspace test catches opened addresses with a slot of its own.
  set_target_properties(platform_desktop_qt_test PROPERTIES AUTOMOC ON)

  # The file chooser's panels, answered in place of the user.
  wf_add_test(platform_file_chooser_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_file_chooser_test.cpp
    LINKS wf_platform_linux wf_test_qt_wait Qt6::Test
    QT)
endif()
