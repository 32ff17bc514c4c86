# The menu's Qt side: for now the tray icon's picture of Caret's face and the
# status text.
wf_add_ui_library(menu
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../ui/status_item_image.cpp
  LINKS wf_menu)
