#!/usr/bin/env bash
# Runs the stand-alone network compiler's example of netcomp/README.md as
# written, from a scratch source root whose build/release and examples are the
# build's and the source's, and compares the files it writes with the
# compiler's package. The example's build line is left out: the test runs on
# a finished build.
#   readme_example_test.sh SOURCE_DIR BUILD_DIR
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/test_lib.sh"
source_dir="$(realpath "$1")" build="$(realpath "$2")"
fresh_clone_in_scratch "$source_dir" "$build" examples

# The indented lines of the section "Running the compiler alone" that run a
# program of the build or make a directory.
mapfile -t lines < <(sed -n '/^## Running the compiler alone/,/^## /p' "$source_dir/netcomp/README.md" |
                     sed -n 's/^    \(build\/release\/.*\|mkdir .*\)$/\1/p')
[ "${#lines[@]}" -ge 3 ] || fail "the README's example has ${#lines[@]} command lines"
for line in "${lines[@]}"; do
  # shellcheck disable=SC2086  # the README's words, split as a shell splits them
  expect_status 0 $line || break
done
for file in boot5501.bin boot5502.bin boot5503.bin boot5506.bin boot5513.bin boot5516.bin; do
  cmp -s "out/net/$file" "out/everyday/$file" || fail "out/net/$file is not the compiler's $file"
done
finish
