#!/usr/bin/env bash
# Builds the Debian package with cpack -G DEB, checks its control fields and
# contents, unpacks it with dpkg-deb -x and checks the unpacked tree as an
# installed one; then installs it into a scratch root with dpkg and removes
# it again, which must leave no file behind.
#   deb_package_test.sh BUILD_DIR VERSION
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/test_lib.sh"
source "$here/installed_tree_checks.sh"
build="$(realpath "$1")" version="$2"
cd "$scratch" || exit 1

expect_status 0 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" || finish
deb="$(find "$scratch/cpack" -maxdepth 1 -name 'voderurodazeze_*.deb')"
[ -f "$deb" ] || { fail "cpack wrote no package"; finish; }

[ "$(dpkg-deb -f "$deb" Package)" = voderurodazeze ] || fail "the package is not called voderurodazeze"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
# Pipes end in a grep that reads all its input (not grep -q): under pipefail
# a writer cut off by an early exit would fail the check at random.
dpkg-deb -f "$deb" Description | grep . >/dev/null || fail "the package has no description"
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '^\./usr/' | grep -v '^\./$' >/dev/null &&
  fail "the package holds files outside /usr"

expect_status 0 dpkg-deb -x "$deb" "$scratch/unpacked"
# Every shared library a program needs comes from a package the package depends on.
for library in $(readelf -d "$scratch"/unpacked/usr/bin/* | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u); do
  # Several packages may hold a library of that name (libc6 and libc6-i386
  # both have libm.so.6): one of them must be a declared dependency.
  providers="$(dpkg -S "*/$library" 2>/dev/null | cut -d: -f1 | sort -u | tr '\n' ' ')"
  [ -n "$providers" ] || { fail "no installed package provides $library"; continue; }
  declared=no
  for provider in $providers; do
    [[ ", $depends" == *", $provider "* ]] && declared=yes
  done
  [ "$declared" = yes ] || fail "the package needs $library of ${providers% } but depends on: $depends"
done
[[ ", $depends," == *", libjs-codemirror,"* ]] || fail "the package does not depend on libjs-codemirror: $depends"
check_installed_tree "$scratch/unpacked/usr" "$version" "$build/packs/demo"
for program in "${programs[@]}"; do
  file "$scratch/unpacked/usr/bin/$program" | grep 'ELF.*, stripped' >/dev/null || fail "$program is not a stripped program"
done

# Install and remove through dpkg, in a root of its own.
system="$scratch/system"
mkdir -p "$system/var/lib/dpkg/info" "$system/var/lib/dpkg/updates" "$system/var/log"
touch "$system/var/lib/dpkg/status"
dpkg_in_root=(dpkg --root="$system" --log="$system/var/log/dpkg.log" --force-depends --force-not-root)
expect_status 0 "${dpkg_in_root[@]}" --install "$deb" || finish
[ -x "$system/usr/bin/voderurodazeze" ] || fail "dpkg did not install the compiler"
expect_status 0 "${dpkg_in_root[@]}" --purge voderurodazeze
left="$(find "$system/usr" -type f 2>/dev/null)"
[ -z "$left" ] || fail "dpkg left files behind: $left"
finish
