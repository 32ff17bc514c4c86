# The microphone: the recording of the default input, resampled to 16 kHz
# with libsoxr. One test records through the real Qt Multimedia input from a
# private PulseAudio whose microphone is a FIFO.
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
target_sources(wf_dictation PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../speech_resampler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../microphone_audio_source.cpp
)
target_link_libraries(wf_dictation PUBLIC PkgConfig::SOXR)
wf_add_test(dictation_microphone_test THREADS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../microphone_audio_source_test.cpp
  LINKS wf_dictation wf_platform_fake)
if(TARGET wf_platform_audio)
  wf_add_test(dictation_pulseaudio_test QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../microphone_pulseaudio_test.cpp
    LINKS wf_dictation wf_platform_audio wf_platform_fake wf_test_qt_wait
    LABEL audio)
endif()
