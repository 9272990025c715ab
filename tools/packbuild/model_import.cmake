# The importer of acoustic models of the open speech toolkit: its file
# readers, the decision-tree grower, the Gaussian selection and the
# conversion into the pack's model tables. Included from
# tools/packbuild/CMakeLists.txt.
add_library(vrz_packbuild_import STATIC
  ${CMAKE_CURRENT_LIST_DIR}/source_model_bytes.cc
  ${CMAKE_CURRENT_LIST_DIR}/source_model_definition.cc
  ${CMAKE_CURRENT_LIST_DIR}/source_model_definition_text.cc
  ${CMAKE_CURRENT_LIST_DIR}/source_model_parameters.cc
  ${CMAKE_CURRENT_LIST_DIR}/source_model_weights.cc
  ${CMAKE_CURRENT_LIST_DIR}/source_model.cc
  ${CMAKE_CURRENT_LIST_DIR}/model_import_options.cc
  ${CMAKE_CURRENT_LIST_DIR}/context_tree.cc
  ${CMAKE_CURRENT_LIST_DIR}/gaussian_selection.cc
  ${CMAKE_CURRENT_LIST_DIR}/triphone_index.cc
  ${CMAKE_CURRENT_LIST_DIR}/model_import.cc
  ${CMAKE_CURRENT_LIST_DIR}/model_import_trees.cc
  ${CMAKE_CURRENT_LIST_DIR}/model_import_tables.cc)
target_link_libraries(vrz_packbuild_import PUBLIC vrz_packbuild_files vrz_packbuild_language)

# Test models in the toolkit's files, written from readable descriptions.
add_library(vrz_packbuild_import_testing STATIC
  ${CMAKE_CURRENT_LIST_DIR}/testing/source_model_writer.cc)

vrz_add_test(NAME packbuild_import_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/model_conventions_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/context_tree_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/model_import_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/model_import_errors_test.cc
  LIBS vrz_packbuild vrz_netcomp vrz_packbuild_import_testing)
