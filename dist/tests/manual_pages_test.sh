#!/usr/bin/env bash
# Every manual page renders without a warning and man shows it; every option
# and command that a program's own help names appears in its manual page and
# in the completion, so that neither falls behind the program.
#   manual_pages_test.sh README MAN_DIR COMPLETION_FILE PROGRAM...
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/test_lib.sh"
readme="$(realpath "$1")" man_dir="$(realpath "$2")" completion="$(realpath "$3")"
shift 3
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

# The first column of the README's exit-status table against the statuses the
# compiler's page names.
readme_statuses="$(sed -n '/^## Exit status/,/^## /p' "$readme" | sed -n 's/^| \([0-9][0-9a-z ]*\) | .*/\1/p' | paste -sd' ')"
page_statuses="$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$man_dir/voderurodazeze.1" |
                 sed -n 's/^\.BR* \([0-9]*\)\( " and up"\)\{0,1\}$/\1\2/p' | tr -d '"' | tr -s ' ' | paste -sd' ')"
[ -n "$readme_statuses" ] && [ "$readme_statuses" = "$page_statuses" ] ||
  fail "exit statuses of README.md ($readme_statuses) and voderurodazeze.1 ($page_statuses) differ"

# The compiler's page, where a newcomer starts, points to every other program.
see_also="$(sed -n '/^\.SH SEE ALSO/,/^\.SH /p' "$man_dir/voderurodazeze.1")"
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  [ "$name" = voderurodazeze ] && continue
  grep -qF -- "${name//-/\\-}" <<<"$see_also" || fail "voderurodazeze.1 does not name $name under SEE ALSO"
done

# help_words PROGRAM [COMMAND]: the options that the help of the program (or
# of the inspector's command) names, one a line; for the inspector alone, its
# commands and the options that stand in a command's place.
help_words() {
  if [ "$#" -eq 1 ] && [ "$(basename "$1")" = voderurodazeze-inspect ]; then
    "$1" --help | awk '$1 == "voderurodazeze-inspect" && $2 !~ /[A-Z]/ { print $2 }' | sort -u
  else
    "$@" --help 2>/dev/null | grep -oE '(^|[ [|])--?[a-z][a-z-]*' | tr -d ' [|' | sort -u
  fi
}

# shellcheck disable=SC1090
source "$completion"
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  page="$man_dir/$name.1"
  contexts=("")
  [ "$name" = voderurodazeze-inspect ] && contexts+=($(help_words "$program" | grep -v '^-'))
  for command in "${contexts[@]}"; do
    words="$(help_words "$program" $command)"
    [ -n "$words" ] || [ -n "$command" ] || fail "$name --help names no option"
    # What the completion offers where an option or the command is typed.
    if [ -z "$command" ]; then
      offered=" $(complete_words "$name" '') $(complete_words "$name" -) "
    else
      offered=" $(complete_words "$name" "$command" -) "
    fi
    for word in $words; do
      grep -qF -- "${word//-/\\-}" "$page" || fail "$name.1 does not describe $word"
      [[ "$offered" == *" $word "* ]] || fail "the completion of $name $command does not offer $word"
    done
  done
done
finish
