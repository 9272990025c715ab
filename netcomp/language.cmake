# The compiler's language files: pronunciation lexicon and acoustic model
# loading. Included from netcomp/CMakeLists.txt; vrz_netcomp links it.
add_library(vrz_netcomp_language STATIC
  ${CMAKE_CURRENT_LIST_DIR}/byte_reader.cc
  ${CMAKE_CURRENT_LIST_DIR}/edit_script.cc
  ${CMAKE_CURRENT_LIST_DIR}/dictionary_entry_reader.cc
  ${CMAKE_CURRENT_LIST_DIR}/pronunciation_dictionary.cc
  ${CMAKE_CURRENT_LIST_DIR}/lexicon.cc
  ${CMAKE_CURRENT_LIST_DIR}/model_header.cc
  ${CMAKE_CURRENT_LIST_DIR}/model_tables.cc
  ${CMAKE_CURRENT_LIST_DIR}/compressed_means.cc
  ${CMAKE_CURRENT_LIST_DIR}/model_loader.cc
  ${CMAKE_CURRENT_LIST_DIR}/language_files.cc)

vrz_add_test(NAME netcomp_language_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/edit_script_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/lexicon_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/pronunciation_dictionary_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/language_files_test.cc
  LIBS vrz_netcomp_language)
