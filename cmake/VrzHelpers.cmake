# vrz_add_test(NAME <name> SOURCES <files...> LIBS <libs...>)
# One GoogleTest binary per library; each test case becomes a CTest test.
function(vrz_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vrz_testutil GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# vrz_layer(<target> <folder>...)
# The layers point down, and the build holds them to it: a product target
# sees, as its include root, only the folders its layer may use (its own
# among them), through a directory of links made for it in the build tree.
# An #include of a folder above it then fails to compile. Tests, test
# support, benchmarks and fuzz targets keep the whole source tree.
function(vrz_layer target)
  set(root "${PROJECT_BINARY_DIR}/include-roots/${target}")
  file(REMOVE_RECURSE "${root}")
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
  if(NOT dirs)
    set(dirs)
  endif()
  list(REMOVE_ITEM dirs "${PROJECT_SOURCE_DIR}")
  set_property(TARGET ${target} PROPERTY INCLUDE_DIRECTORIES "${root}" ${dirs})
endfunction()
