# The audio input: WAV files played as an input for tests, and the default
# input through Qt Multimedia.
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/wav_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/wav_file_audio_input.cpp
)
# The program maps no Qt Multimedia at start: it asks the microphone through
# a DeferredAudioInput, which loads the module wrenfold-microphone.so (the
# input and Qt Multimedia, microphone_module.h names its entry point) when
# the microphone is first asked about.
target_sources(wf_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../deferred_audio_input.cpp)
wf_add_test(platform_audio_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../deferred_audio_input_test.cpp
  LINKS wf_platform_fake)
if(TARGET wf_platform_linux)
  add_library(wf_platform_audio STATIC ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_audio_input.cpp)
  wf_own_headers(wf_platform_audio platform/linux qt_audio_input.h)
  target_link_libraries(wf_platform_audio PUBLIC wf_platform Qt6::Multimedia)
  wf_target_defaults(wf_platform_audio)
  wf_linked_into_modules(wf_platform_audio)

  wf_add_plugin_module(wrenfold-microphone
    ENTRY platform/linux/microphone_module.h ENTRY_TARGET wf_microphone_module ENTRY_LINKS wf_platform
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../linux/microphone_module.cpp
    LINKS wf_platform_audio)
endif()
