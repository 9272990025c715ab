#!/usr/bin/env bash
# Runs the README's listener example (the section "Hearing a package") as
# written, in a scratch source root laid out as a fresh clone after
# scripts/run-example.sh: build/release is the build tree, tools/ and
# examples/ are the source's, out/ is there. Every command runs as a shell
# runs it and must succeed; where the README shows what a command prints, it
# must print exactly those lines. The build line only has its targets looked
# up: the test runs on a finished build, which has built them.
#   readme_listener_test.sh SOURCE_DIR BUILD_DIR
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/test_lib.sh"
source_dir="$(realpath "$1")" build="$(realpath "$2")"
fresh_clone_in_scratch "$source_dir" "$build" tools examples

# The lines of the section's code block: commands after "$ ", then what the
# command before them prints.
mapfile -t lines < <(sed -n '/^## Hearing a package/,/^## /p' "$source_dir/README.md" |
                     sed -n '/^```$/,/^```$/p' | sed '/^```$/d')
[ "${#lines[@]}" -ge 3 ] || fail "the README's listener example has ${#lines[@]} lines"

# run_line COMMAND EXPECTED: runs one command line of the example.
run_line() {
  local command="$1" expected="$2"
  if [[ "$command" == "cmake --build build/release --target "* ]]; then
    for target in ${command#cmake --build build/release --target }; do
      ninja -C build/release -t query "$target" >/dev/null 2>&1 || fail "the build has no target $target"
    done
    return
  fi
  expect_status 0 bash -c "$command" || return
  if [ -n "$expected" ] && [ "$(cat "$scratch/stdout")" != "$expected" ]; then
    fail "$command printed"$'\n'"$(cat "$scratch/stdout")"$'\n'"where the README shows"$'\n'"$expected"
  fi
}

command="" expected=""
for line in "${lines[@]}"; do
  if [[ "$line" == '$ '* ]]; then
    [ -z "$command" ] || run_line "$command" "$expected"
    command="${line#\$ }" expected=""
  else
    expected+="${expected:+$'\n'}$line"
  fi
done
[ -z "$command" ] || run_line "$command" "$expected"
finish
