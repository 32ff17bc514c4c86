# JSON conventions, UUIDs and their keyed hash, Base64, digests and secure
# random bytes, files and path text, folder listings.
target_sources(wf_platform_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../base/json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/json_string.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/json_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/uuid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/sip_hash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/base64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/crypto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/mapped_block.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/file_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../base/folder_listing.cpp
)
wf_add_test(platform_data_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../base/json_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/json_escapes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/json_string_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/json_reader_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/uuid_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/sip_hash_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/base64_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/crypto_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/mapped_block_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/file_path_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../base/folder_listing_test.cpp
  LINKS wf_platform_base)
