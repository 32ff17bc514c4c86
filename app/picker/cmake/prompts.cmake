# Prompts: prompt files and their front matter, reading prompt folders laid
# out as Agent Skills, the starter folder, and the store of the user's
# prompt folders.
target_sources(wf_picker PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/skipped_prompt.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/front_matter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/prompt.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/prompt_folder_error.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/prompt_folder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/starter_prompt_folder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/prompts_folder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/prompts_store.cpp
)

wf_add_test(picker_prompts_test THREADS
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/front_matter_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/prompt_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/prompt_folder_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/starter_prompt_folder_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/prompts_store_test.cpp
  LINKS wf_picker wf_platform_posix wf_platform_fake)
if(TARGET picker_prompts_test)
  target_compile_definitions(picker_prompts_test PRIVATE WF_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
endif()

wf_add_fuzz_target(prompt_file_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/prompt_file_fuzz.cpp
  LINKS wf_picker
  CORPUS fuzz/corpus/prompt_file)
