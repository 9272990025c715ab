#!/usr/bin/env bash
# Runs every test: a build with warnings as errors, then the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of
# every fuzz target.
#   scripts/test.sh          both builds
#   scripts/test.sh --quick  the plain build only
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

run_suite() {
  local dir="$1"; shift
  "$root/scripts/build.sh" "$dir" -DVRZ_WERROR=ON "$@"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite "$root/build/test"
if [ "${1:-}" != "--quick" ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$root/fuzz/lsan-suppressions.txt"
  run_suite "$root/build/sanitize" -DVRZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  "$root/scripts/fuzz.sh" 15
fi
echo "All tests passed."
