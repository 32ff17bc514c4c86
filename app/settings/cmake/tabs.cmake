# The sections of the settings window, which the application core selects.
target_sources(wf_settings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../settings_tab.cpp
)
