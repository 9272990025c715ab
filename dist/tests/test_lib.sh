# Helpers for the installation tests: a scratch directory removed at exit,
# failures collected and reported together. Sourced by the *_test.sh scripts.
set -uo pipefail

scratch="$(mktemp -d "${TMPDIR:-/tmp}/vrz-dist-test.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_status STATUS COMMAND...: runs COMMAND with its output in
# $scratch/stdout and $scratch/stderr; a failure when its exit status differs.
expect_status() {
  local want="$1"; shift
  "$@" >"$scratch/stdout" 2>"$scratch/stderr"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    fail "$* exited with $got, not $want"
    sed 's/^/    /' "$scratch/stdout" "$scratch/stderr" | head -20 >&2
    return 1
  fi
}

# complete_words WORD...: the sorted completions of the last WORD, on one
# line, from the completion function registered for the first (the
# completion file must be sourced).
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  local function_name
  function_name="$(complete -p "$1" 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')"
  [ -n "$function_name" ] || { echo "(no completion for $1)"; return; }
  "$function_name" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

# fresh_clone_in_scratch SOURCE_DIR BUILD_DIR FOLDER...: makes $scratch the top
# of a source tree as a fresh clone has it after scripts/run-example.sh, and
# goes there: build/release is the build tree, out/ is there, and each FOLDER
# of the source is linked in.
fresh_clone_in_scratch() {
  local source_dir="$1" build="$2"
  shift 2
  cd "$scratch" || exit 1
  mkdir -p build out
  ln -s "$build" build/release
  for folder in "$@"; do ln -s "$source_dir/$folder" "$folder"; done
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "all passed"
}
