# The Debian package: cpack -G DEB in the build directory. Its dependencies
# are the shared libraries dpkg-shlibdeps finds the programs using.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voderurodazeze)
set(CPACK_PACKAGE_VENDOR "VoderuRodazeze developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "speech-command compiler for an embedded offline speech recognizer")
set(CPACK_PACKAGE_DESCRIPTION
    "Turns a speech-command configuration (magic words, up to forty commands,
settings) into the package an embedded offline speech recognizer loads from
its SD card. Includes the package inspector, the language pack builder, the
stand-alone network compiler, a listener that hears recordings with a
compiled package, a studio that does all of it on one page in the browser,
a demo language pack and example configurations.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VoderuRodazeze developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The studio's page edits with Debian's CodeMirror, which it serves from
# /usr/share/javascript/codemirror; dpkg-shlibdeps adds the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libjs-codemirror")
# dot --png and the studio's picture draw with Graphviz; the English pack is
# built from this dictionary; the studio's --open starts the browser with
# xdg-open.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "graphviz, pocketsphinx-en-us, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
