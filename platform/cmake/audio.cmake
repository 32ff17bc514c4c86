# The audio input: WAV files played as an input for tests, and the default
# input through Qt Multimedia.
target_sources(wf_platform_fake PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../fake/wav_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../fake/wav_file_audio_input.cpp
)
if(TARGET wf_platform_linux)
  target_sources(wf_platform_linux PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../linux/qt_audio_input.cpp)
  target_link_libraries(wf_platform_linux PUBLIC Qt6::Multimedia)
endif()
