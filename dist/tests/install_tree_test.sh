#!/usr/bin/env bash
# Installs the build into a temporary prefix with cmake --install and checks
# the installed tree: its files, and the installed programs compiling the
# installed examples against the installed demo pack.
#   install_tree_test.sh BUILD_DIR VERSION
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/test_lib.sh"
source "$here/installed_tree_checks.sh"
build="$(realpath "$1")" version="$2"
cd "$scratch" || exit 1

prefix="$scratch/prefix with blank"
expect_status 0 cmake --install "$build" --prefix "$prefix" --strip || finish
check_installed_tree "$prefix" "$version" "$build/packs/demo"
finish
