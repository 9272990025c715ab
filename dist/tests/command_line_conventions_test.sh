#!/usr/bin/env bash
# --help exits 0 with the usage on standard output on every program and every
# inspector command; --version prints one line with the release number.
#   command_line_conventions_test.sh VERSION COMPILER INSPECTOR PACKBUILD NETCOMP LISTENER STUDIO
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/test_lib.sh"
version="$1" compiler="$(realpath "$2")" inspector="$(realpath "$3")"
packbuild="$(realpath "$4")" netcomp="$(realpath "$5")" listener="$(realpath "$6")" studio="$(realpath "$7")"
cd "$scratch" || exit 1

help_calls=(
  "$compiler --help" "$compiler -h"
  "$inspector --help" "$inspector -h" "$inspector help"
  "$packbuild --help" "$packbuild -h"
  "$netcomp --help" "$netcomp -h"
  "$listener --help" "$listener -h" "$listener --json --help"
  "$studio --help" "$studio -h" "$studio --open --help"
)
for command in dump check sentences dot lint; do
  help_calls+=("$inspector $command --help" "$inspector $command -h")
  # Help wins over what else the line holds, even a missing or wrong argument.
  help_calls+=("$inspector $command /no/such/dir --help" "$inspector $command --bogus -h")
done
for call in "${help_calls[@]}"; do
  # shellcheck disable=SC2086  # each call is a program and its words
  expect_status 0 $call || continue
  [ -s "$scratch/stdout" ] || fail "$call printed no usage"
  [ -s "$scratch/stderr" ] && fail "$call wrote to standard error"
done

# A command's help names that command in its usage line.
for command in dump check sentences dot lint; do
  expect_status 0 "$inspector" "$command" --help || continue
  grep -q "voderurodazeze-inspect $command " "$scratch/stdout" || fail "$command --help lacks its usage line"
  grep -v "voderurodazeze-inspect $command " "$scratch/stdout" | grep "voderurodazeze-inspect " >/dev/null &&
    fail "$command --help shows other commands' usage"
done

for program in "$inspector" "$packbuild" "$netcomp" "$listener" "$studio"; do
  expect_status 0 "$program" --version || continue
  want="$(basename "$program") $version"
  [ "$(cat "$scratch/stdout")" = "$want" ] || fail "$program --version printed '$(cat "$scratch/stdout")', not '$want'"
done

# What is not a request for help keeps its status.
expect_status 3 "$inspector" nosuch --help
expect_status 3 "$inspector"
expect_status 3 "$packbuild" a b c
expect_status 3 "$packbuild"
expect_status 2 "$netcomp" --version a b c
expect_status 3 "$listener"
expect_status 3 "$listener" --beam 0 pack a.wav
expect_status 3 "$studio" --port
expect_status 2 "$studio" --pack /no/such/pack
finish
