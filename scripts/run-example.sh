#!/usr/bin/env bash
# The main job: builds the compiler and the demo language pack, then compiles
# the everyday example configuration into out/everyday/ and lists the package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release

pack="$build/packs/demo"
config="$root/examples/everyday.cfg"
out="$root/out/everyday"
mkdir -p "$out"

set +e
"$build/driver/voderurodazeze" -d "$pack" -c "$config" -s "$out"
status=$?
set -e
echo
echo "Exit status: $status"
if [ "$status" -eq 0 ]; then
  echo "Package written to $out:"
  ls -l "$out"
fi
exit "$status"
