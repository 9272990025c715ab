#!/usr/bin/env bash
# Every manual page renders without a warning and man shows it; every option
# and command that a program's own help names appears in its manual page and
# in the completion, so that neither falls behind the program.
#   manual_pages_test.sh MAN_DIR COMPLETION_FILE COMPILER INSPECTOR PACKBUILD NETCOMP
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/test_lib.sh"
man_dir="$(realpath "$1")" completion="$(realpath "$2")"
shift 2
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done
cd "$scratch" || exit 1

for program in "${programs[@]}"; do
  page="$man_dir/$(basename "$program").1"
  [ -f "$page" ] || { fail "$page is missing"; continue; }
  warnings="$(groff -man -ww -z "$page" 2>&1)"
  [ -z "$warnings" ] || fail "$page: $warnings"
  MANWIDTH=80 expect_status 0 man -l "$page" || continue
  grep -q '^SYNOPSIS' "$scratch/stdout" && grep -q '^EXIT STATUS' "$scratch/stdout" ||
    fail "man -l $page lacks a synopsis or the exit statuses"
  [ -s "$scratch/stderr" ] && fail "man -l $page: $(cat "$scratch/stderr")"
done

# help_words PROGRAM: the options (and, for the inspector, the commands) that
# the program's help texts name, one a line.
help_words() {
  local program="$1" command
  {
    "$program" --help
    if [ "$(basename "$program")" = voderurodazeze-inspect ]; then
      for command in $("$program" --help | awk '$1 == "voderurodazeze-inspect" && $2 !~ /^-|[A-Z]/ { print $2 }'); do
        echo " $command "
        "$program" "$command" --help
      done
    fi
  } 2>/dev/null | grep -oE '(^|[ [|])(--?[a-z][a-z-]*|dump|check|sentences|dot|lint)\b' | tr -d ' [|' | sort -u
}

for program in "${programs[@]}"; do
  name="$(basename "$program")"
  page="$man_dir/$name.1"
  words="$(help_words "$program")"
  # The program's completion function, from its name line to its closing brace.
  function_body="$(sed -n "/^_${name//-/_}() {/,/^}/p" "$completion")"
  [ -n "$function_body" ] || fail "the completion has no function for $name"
  [ -n "$words" ] || { fail "$name --help names no option"; continue; }
  for word in $words; do
    grep -qF -- "${word//-/\\-}" "$page" || fail "$name.1 does not describe $word"
    grep -qE -- "(^|[ \"|])$word( |\"|\$|\)|\|)" <<<"$function_body" || fail "the completion of $name lacks $word"
  done
done
finish
