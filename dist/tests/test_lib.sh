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

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "all passed"
}
