#!/usr/bin/env bash
# The main job: builds the compiler and the demo language pack (nothing else),
# then compiles the everyday example configuration into out/everyday/ and
# names the package files written.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
"$root/scripts/install-deps.sh"

echo "Building the compiler and the demo language pack in build/release"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" --target voderurodazeze demo_pack; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

pack="$build/packs/demo"
config="$root/examples/everyday.cfg"
out="$root/out/everyday"
mkdir -p "$out"

set +e
"$build/driver/voderurodazeze" -d "$pack" -c "$config" -s "$out"
status=$?
set -e
if [ "$status" -ne 0 ]; then
  echo "voderurodazeze ended with exit status $status"
  exit "$status"
fi
files=("$out"/*)
echo "Package written to ${out#"$root"/}: $(basename "${files[0]}") ... $(basename "${files[-1]}")"
