#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for SECONDS on a scratch copy
# of its seed corpus. Fails when any target finds a crash, a hang, a leak or
# a sanitizer report; prints each target's executions and coverage.
#   scripts/fuzz.sh SECONDS [--results FILE] [TARGET...]
# With --results, FILE is written as a markdown report of the run, from
# libFuzzer's final statistics: how the targets ran, then per target its
# executions, coverage, peak memory and findings.
# Targets: configuration pack_text extension_table grammar lexicon model model_import audio
# listen_package recording_list (all by default). A failing input is left in build/fuzz-runs/<target>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
all_targets=(configuration pack_text extension_table grammar lexicon model model_import audio
  listen_package recording_list)

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds="$1"; shift
results=""
if [ "${1:-}" = "--results" ]; then
  results="$2"
  shift 2
fi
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
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan-suppressions.txt"
runs="$root/build/fuzz-runs"
failed=()
summary=()
rows=()
commit="$(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD 2>/dev/null || echo ' (with changes)')"
load_start="$(cut -d' ' -f1-3 /proc/loadavg)"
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
  final_cov="$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/log" | tail -1 | awk '{ print $2 " / " $4 }' || true)"
  peak="$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$work/log" | grep -o '[0-9]*$' || true)"
  finding="none"
  if [ "$status" -ne 0 ] || ls "$work/artifacts/"* >/dev/null 2>&1; then
    line="$line, FAILED (status $status; log $work/log)"
    failed+=("$target")
    finding="$(grep -m1 -oE 'ERROR: [A-Za-z]+: [a-z-]+|ERROR: libFuzzer: [a-z -]+' "$work/log" || echo "status $status")"
    grep -E 'ERROR|SUMMARY|Test unit written' "$work/log" | head -5 || true
  fi
  summary+=("$line")
  rows+=("| \`$target\` | ${executions:-?} | ${final_cov:-?} | ${peak:-?} MB | $finding |")
done

if [ -n "$results" ]; then
  {
    echo "# Fuzz runs"
    echo
    echo "Written by \`scripts/fuzz.sh $seconds --results\` from libFuzzer's final statistics."
    echo "Commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) cores, load $load_start at the start."
    echo "The targets ran one after another, each alone for ${seconds} s (\`-max_total_time\`),"
    echo "built with $(clang --version | head -1), libFuzzer, AddressSanitizer and"
    echo "UndefinedBehaviorSanitizer (LeakSanitizer on), starting from the committed seeds"
    echo "and regressions."
    echo
    echo "| Target | Executions | Coverage (cov / ft) | Peak RSS | Findings |"
    echo "|---|---:|---:|---:|---|"
    printf '%s\n' "${rows[@]}"
  } > "$results"
fi

echo
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "Fuzzing found nothing."
