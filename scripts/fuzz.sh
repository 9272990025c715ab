#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for SECONDS on a scratch copy
# of its seed corpus. Fails when any target finds a crash, a hang, a leak or
# a sanitizer report; prints each target's executions and coverage.
#   scripts/fuzz.sh SECONDS [TARGET...]
# Targets: configuration pack_text extension_table grammar lexicon model model_import (all
# by default). A failing input is left in build/fuzz-runs/<target>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
all_targets=(configuration pack_text extension_table grammar lexicon model model_import)

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds="$1"; shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

"$root/scripts/install-deps.sh"
build="$root/build/fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVRZ_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 --target fuzz_targets

# Largest input each target is given: enough for the biggest seed to grow.
max_len() {
  case "$1" in
    lexicon) echo 16384 ;;
    model) echo 1024 ;;
    model_import) echo 1024 ;;
    *) echo 8192 ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runs="$root/build/fuzz-runs"
failed=()
summary=()
for target in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$target"
  if [ ! -x "$program" ]; then
    echo "unknown fuzz target: $target" >&2
    exit 2
  fi
  work="$runs/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$root/fuzz/corpus/$target/"* "$work/corpus/"
  [ -d "$root/fuzz/regressions/$target" ] && cp "$root/fuzz/regressions/$target/"* "$work/corpus/" 2>/dev/null || true
  echo "== $target: ${seconds}s"
  set +e
  (cd "$work" && "$program" "$work/corpus" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" >"$work/log" 2>&1)
  status=$?
  set -e
  executions="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$' || true)"
  coverage="$(grep -o 'cov: [0-9]*' "$work/log" | tail -1 || true)"
  line="$target: ${executions:-?} executions, ${coverage:-cov: ?}"
  if [ "$status" -ne 0 ] || ls "$work/artifacts/"* >/dev/null 2>&1; then
    line="$line, FAILED (status $status; log $work/log)"
    failed+=("$target")
    grep -E 'ERROR|SUMMARY|Test unit written' "$work/log" | head -5 || true
  fi
  summary+=("$line")
done

echo
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "Fuzzing found nothing."
