# The model's download with libcurl, tested against a loopback HTTP server.
# It is a library of its own, wf_dictation_download, and the program maps
# none of it at start: a DeferredModelDownloader loads the module
# wrenfold-model-download.so (the downloader and libcurl, which pulls in
# GnuTLS, Kerberos, LDAP and SSH; model_download_module.h names its entry
# point) when a download first starts.
target_sources(wf_dictation PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../deferred_model_downloader.cpp)
wf_add_test(dictation_deferred_download_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../deferred_model_downloader_test.cpp
  LINKS wf_dictation wf_dictation_test_support wf_platform_fake)
if(WF_FUZZ)
  wf_set_headers_apart(app/dictation curl_model_downloader.h model_download_module.h)
  return()
endif()
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
add_library(wf_dictation_download STATIC ${CMAKE_CURRENT_LIST_DIR}/../curl_model_downloader.cpp)
wf_own_headers(wf_dictation_download app/dictation curl_model_downloader.h)
target_link_libraries(wf_dictation_download PUBLIC wf_dictation PRIVATE PkgConfig::CURL)
wf_target_defaults(wf_dictation_download)
wf_linked_into_modules(wf_dictation_download)
wf_add_test(dictation_download_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../curl_model_downloader_test.cpp
  LINKS wf_dictation_download wf_dictation_test_support wf_platform_fake)

wf_add_plugin_module(wrenfold-model-download
  ENTRY app/dictation/model_download_module.h ENTRY_TARGET wf_model_download_module ENTRY_LINKS wf_dictation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../model_download_module.cpp
  LINKS wf_dictation_download)
