# The X11 desktop: the Caps Lock remap, the keyboard tap and key synthesis,
# the clipboard's paste reads, the frontmost window and activation, and the
# Accessibility check. Every decision (the tap's machine over the server's
# events, key-code translation, the keymap edit and the saved keymaps,
# window classes, clipboard targets, which window is in front, desktop
# files) is plain C++ in wf_platform_x11_rules, tested without X or Qt; the
# X11 code in wf_platform_linux only translates.
wf_add_logic_library(platform_x11_rules
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_key_codes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_tap_machine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/caps_lock_keymap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/saved_keymaps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/xkb_caps_lock_remap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/window_classes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/clipboard_keystrokes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_clipboard_targets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/frontmost_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/active_window_notices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/desktop_entries.cpp
)
wf_add_test(platform_x11_rules_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_key_codes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_tap_machine_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/caps_lock_keymap_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/saved_keymaps_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/xkb_caps_lock_remap_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/clipboard_keystrokes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/x11_clipboard_targets_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/frontmost_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../linux/desktop_entries_test.cpp
  LINKS wf_platform_x11_rules wf_platform_fake)
