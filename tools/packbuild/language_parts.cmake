# The pack builder's lexicon and acoustic model: dictionary encoding and the
# synthetic model. Included from tools/packbuild/CMakeLists.txt.
add_library(vrz_packbuild_language STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dictionary_source.cc
  ${CMAKE_CURRENT_LIST_DIR}/dictionary_encoding.cc
  ${CMAKE_CURRENT_LIST_DIR}/dictionary_import.cc
  ${CMAKE_CURRENT_LIST_DIR}/model_options.cc
  ${CMAKE_CURRENT_LIST_DIR}/model_builder.cc)
target_link_libraries(vrz_packbuild_language PUBLIC vrz_language)

vrz_add_test(NAME packbuild_language_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dictionary_encoding_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/model_builder_test.cc
  LIBS vrz_packbuild_language)

# The parts wired into the builder (vrz_packbuild, defined beside this file).
vrz_add_test(NAME packbuild_parts_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dictionary_model_parts_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/dictionary_import_test.cc
  LIBS vrz_packbuild)
