# The Qt side: the window router, the windows' palettes, the tray icon with
# Caret's faces, and the shell that ties them to AppState.
wf_add_ui_library(core
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../ui/faces.qrc
    ${CMAKE_CURRENT_LIST_DIR}/../ui/caret_face_images.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/tray_icon_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/tray_icon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/app_palette.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/window_appearance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/window_router.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/application_shell.cpp
  LINKS wf_core wf_menu_ui Qt6::Svg)
if(TARGET wf_core_ui)
  set_target_properties(wf_core_ui PROPERTIES AUTORCC ON)
endif()

wf_add_test(core_ui_test QT
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../ui/window_router_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/window_appearance_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/application_shell_test.cpp
  LINKS wf_core_ui wf_core_test_support wf_platform_fake)

# Every face of the tray icon at scale 1 and 2, alone and with the minutes
# to the next meeting, into the gallery.
wf_add_test(core_tray_gallery_test QT LABEL gallery
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../ui/tray_icon_image_test.cpp
  LINKS wf_core_ui)
if(TARGET core_tray_gallery_test)
  target_compile_definitions(core_tray_gallery_test PRIVATE WF_GALLERY_DIR="${PROJECT_BINARY_DIR}/gallery")
endif()
