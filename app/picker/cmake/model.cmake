# The picker model: groups, rows and actions, the built-in groups, the
# stored form and the row filter. The picker knows shortcuts (the snippet
# migration reads them), so wf_picker links wf_keys; the ids of the built-in
# groups live in wf_keys (app/keys/picker_group_ids.h), whose default
# shortcuts open them.
target_sources(wf_picker PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../picker_action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../picker_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../picker_group_type.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../picker_group.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../filter_picker_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../stored_picker_groups.cpp
)
target_link_libraries(wf_picker PUBLIC wf_keys)

# A panel host on the virtual scheduler, for the tests of what shows
# panels.
wf_add_test_support(picker HEADERS fake_floating_panel_controller.h LINKS wf_picker)
wf_add_test(picker_model_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../picker_group_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stored_picker_groups_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../filter_picker_items_test.cpp
  LINKS wf_picker)
