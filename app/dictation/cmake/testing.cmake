# Fakes of the controller's and model store's peers, a loopback HTTP server
# for the download, and sentences spoken by flite: for the tests and the
# benchmark only.
wf_add_test_support(dictation
  HEADERS
    testing/fake_audio_source.h
    testing/idle_push_to_talk.h
    testing/fake_model_downloader.h
    testing/fake_recognizer_loader.h
    testing/fake_speech_model.h
    testing/loopback_http_server.h
    testing/spoken_sentences.h
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../testing/loopback_http_server.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../testing/spoken_sentences.cpp
  LINKS wf_dictation wf_platform_fake wf_platform_posix)
