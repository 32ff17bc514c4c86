# The X11 desktop: the Caps Lock remap, the keyboard tap and key synthesis,
# the clipboard's paste reads and changes, other programs' selections read
# within an action's time, the frontmost window and
# activation, and the Accessibility check. Every decision (the tap's machine
# over the server's events, key-code translation, the Caps Lock key's
# definition and its saved copies,
# window classes, clipboard targets, which window is in front, desktop
# files) is plain C++ in wf_platform_x11_rules, tested without X or Qt; the
# X11 code in wf_platform_linux only translates. The rules live in
# linux/x11_rules/, a library of their own that sees no backend.
add_library(wf_platform_x11_rules STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/x11_key_codes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/x11_tap_machine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/caps_lock_key.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/saved_caps_lock_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/xkb_caps_lock_remap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/window_classes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/clipboard_keystrokes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/x11_clipboard_targets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/x11_selection_formats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/frontmost_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/active_window_notices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/desktop_entries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/scheme_handlers.cpp
)
wf_own_folder(wf_platform_x11_rules platform/linux/x11_rules)
target_link_libraries(wf_platform_x11_rules PUBLIC wf_platform)
wf_target_defaults(wf_platform_x11_rules)
if(WF_FUZZ)
  set_target_properties(wf_platform_x11_rules PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
wf_add_test(platform_x11_rules_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/x11_key_codes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/x11_tap_machine_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/caps_lock_key_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/saved_caps_lock_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/xkb_caps_lock_remap_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/clipboard_keystrokes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/x11_clipboard_targets_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/x11_selection_formats_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/frontmost_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/desktop_entries_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_rules/scheme_handlers_test.cpp
  LINKS wf_platform_x11_rules wf_platform_fake)

if(TARGET wf_platform_linux)
  pkg_check_modules(X11_CLIENT REQUIRED IMPORTED_TARGET x11 xtst xi xres xfixes xcb)
  target_sources(wf_platform_linux PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_keyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_event_tap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_key_synthesizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_workspace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_accessibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_paste_read_filter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_x11_selection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_selection_changes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_selection_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_selection_mime_data.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/xkb_caps_lock_key_access.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_desktop.cpp
  )
  # Qt's platform interface (private headers) for the xcb platform's
  # clipboard time (QtX11Selection).
  target_link_libraries(wf_platform_linux PUBLIC wf_platform_x11_rules PkgConfig::X11_CLIENT)
  target_link_libraries(wf_platform_linux PRIVATE Qt6::GuiPrivate)
endif()
