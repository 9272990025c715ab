#!/usr/bin/env bash
# How fast the studio answers: lint of a configuration as the page asks for
# it while the user types, and a compile of the largest configuration
# through the studio against the compiler's own time for it. Builds the
# release tree (build/release) and the English pack there, then measures
# with measure.py and writes bench/studio/RESULTS.md.
#
#   bench/studio/run.sh [--rounds N] [--build DIR] [--results FILE]
#
# --rounds N      compile rounds (default 21; lint gets five times as many)
# --build DIR     the build tree to build and measure (default build/release,
#                 configured as a Release build when it is new)
# --results FILE  where to write the markdown (default bench/studio/RESULTS.md)
set -euo pipefail

studio_dir="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$studio_dir/../.." && pwd)"
rounds=21
build="$root/build/release"
results="$studio_dir/RESULTS.md"
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit "${1:-0}"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="${2:?}"; shift 2 ;;
    --build) build=$(realpath -m "${2:?}"); shift 2 ;;
    --results) results=$(realpath -m "${2:?}"); shift 2 ;;
    -h|--help) usage ;;
    *) echo "unknown argument: $1" >&2; usage 2 ;;
  esac
done

# shellcheck source=../lib/common.sh
source "$root/bench/lib/common.sh"
"$root/scripts/install-deps.sh"
work="$root/build/studio-bench"
mkdir -p "$work"
say "release build"
# Warnings stay warnings here, as in the other benchmarks.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRZ_WERROR=OFF > "$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log" >&2; die "the release build failed (see $work/build.log)"; }
fi
nice cmake --build "$build" --target voderurodazeze voderurodazeze-studio english_pack >> "$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log" >&2; die "the release build failed (see $work/build.log)"; }
say "measuring"
/usr/bin/python3 "$studio_dir/measure.py" --root "$root" --build "$build" --work "$work" \
  --rounds "$rounds" --results "$results"
say "wrote $results"
