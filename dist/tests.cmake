# Tests of what a user installs: the installed tree, the Debian package, the
# manual pages, the completion and the command-line conventions. Each runs a
# script of tests/ on the built programs.
set(vrz_test_scripts ${CMAKE_CURRENT_SOURCE_DIR}/tests)
set(vrz_completion ${CMAKE_CURRENT_SOURCE_DIR}/completion/voderurodazeze.bash)

# The programs' own command-line conventions and the README's example run in
# every build, the sanitizer build included.
add_test(NAME command_line_conventions_test
  COMMAND bash ${vrz_test_scripts}/command_line_conventions_test.sh ${PROJECT_VERSION}
          $<TARGET_FILE:voderurodazeze> $<TARGET_FILE:voderurodazeze-inspect>
          $<TARGET_FILE:voderurodazeze-packbuild> $<TARGET_FILE:voderurodazeze-netcomp>
          $<TARGET_FILE:voderurodazeze-listen> $<TARGET_FILE:voderurodazeze-studio>)
add_test(NAME readme_example_test
  COMMAND bash ${vrz_test_scripts}/readme_example_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})

# What is installed is checked in the plain build only: a sanitized build
# (which keeps its runtime libraries shared) is never installed or packed.
if(VRZ_SANITIZE OR VRZ_FUZZ)
  return()
endif()

# The README's listener example, as a newcomer runs it after the main job: in
# the plain build only (the listener's own tests run under the sanitizers),
# with the English pack that the listener's tests make the build build.
add_test(NAME readme_listener_test
  COMMAND bash ${vrz_test_scripts}/readme_listener_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})

add_test(NAME install_tree_test
  COMMAND bash ${vrz_test_scripts}/install_tree_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
add_test(NAME deb_package_test
  COMMAND bash ${vrz_test_scripts}/deb_package_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
# Both install from the same build tree, which records each install there.
set_tests_properties(install_tree_test deb_package_test PROPERTIES RESOURCE_LOCK vrz_install)

add_test(NAME manual_pages_test
  COMMAND bash ${vrz_test_scripts}/manual_pages_test.sh ${PROJECT_SOURCE_DIR}/README.md
          ${CMAKE_CURRENT_BINARY_DIR}/man ${vrz_completion}
          $<TARGET_FILE:voderurodazeze> $<TARGET_FILE:voderurodazeze-inspect>
          $<TARGET_FILE:voderurodazeze-packbuild> $<TARGET_FILE:voderurodazeze-netcomp>
          $<TARGET_FILE:voderurodazeze-listen> $<TARGET_FILE:voderurodazeze-studio>)
add_test(NAME completion_test COMMAND bash ${vrz_test_scripts}/completion_test.sh ${vrz_completion})
