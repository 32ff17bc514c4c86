# The model's download with libcurl, tested against a loopback HTTP server.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
target_sources(wf_dictation PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../curl_model_downloader.cpp)
target_link_libraries(wf_dictation PUBLIC PkgConfig::CURL)
wf_add_test(dictation_download_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../curl_model_downloader_test.cpp
  LINKS wf_dictation wf_dictation_test_support wf_platform_fake)
