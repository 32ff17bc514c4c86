# The menu's logic: the stored section layout with the meetings-first rule,
# the section providers and their rows, the update status, and the tray
# icon's picture layout, slot and tooltip.
target_sources(wf_menu PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/section_item.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shortcut_section_provider.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/notebook_today_section_provider.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/prompts_section_provider.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meetings_section_provider.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/make_section_providers.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menu_section.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menu_section_store.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/update_status.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/status_item_layout.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tray_slot.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/status_item_tool_tip.cpp
)
target_link_libraries(wf_menu PUBLIC wf_meetings wf_notebook wf_picker wf_keys)

# A recorder of the menu's actions and a menu panel that only remembers
# whether it is shown, for the tests of the menu and of the core.
wf_add_test_support(menu HEADERS menu_test_support.h fake_menu_bar_panel.h LINKS wf_menu)

wf_add_test(menu_sections_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/section_providers_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/meetings_section_provider_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/menu_section_store_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/update_status_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/status_item_layout_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tray_slot_test.cpp
  LINKS wf_menu wf_menu_test_support wf_meetings_test_support wf_platform_fake)
