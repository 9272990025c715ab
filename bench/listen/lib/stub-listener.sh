#!/usr/bin/env bash
# A stand-in for the listener with its command line and its --json output, so
# that the benchmark's pipeline can be run before the listener exists:
#   stub-listener.sh [--beam X] [--json] PACKAGE_DIR FILE...
# It hears nothing in every file. With LISTEN_STUB_REFERENCE=FILE (the
# benchmark's reference.tsv) it "hears" exactly what was spoken instead, which
# proves the scoring: every figure must then be perfect.
set -euo pipefail
json=no
while [ $# -gt 0 ]; do
  case "$1" in
    --beam) shift 2 ;;
    --json) json=yes; shift ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: stub-listener.sh [--beam X] [--json] PACKAGE_DIR FILE..." >&2; exit 3; }
[ -d "$1" ] || { echo "stub-listener.sh: $1: no package" >&2; exit 1; }
shift
reference=${LISTEN_STUB_REFERENCE:-/dev/null}
[ -r "$reference" ] || { echo "stub-listener.sh: $reference: no reference to hear" >&2; exit 1; }
for file in "$@"; do
  [ -r "$file" ] || { echo "stub-listener.sh: $file: cannot be read" >&2; exit 2; }
  printf '%s\n' "$file"
done | awk -F'\t' -v json="$json" -v reference="$reference" '
  BEGIN { while ((getline line < reference) > 0) { split(line, f, "\t"); words[f[1]] = f[4]; meaning[f[1]] = f[5] } }
  function quoted(s) { gsub(/\\/, "\\\\", s); gsub(/"/, "\\\"", s); return "\"" s "\"" }
  {
    w = ($1 in words) ? words[$1] : ""; m = ($1 in meaning) ? meaning[$1] : "nothing"
    if (m == "nothing") w = ""
    command = "null"; value = "null"
    if (match(m, /^command [0-9]+/)) command = substr(m, 9, RLENGTH - 8)
    if (match(m, /value [0-9]+$/)) value = substr(m, RSTART + 6)
    if (json == "yes")
      printf "{\"file\":%s,\"words\":%s,\"meaning\":%s,\"command\":%s,\"value\":%s,\"score\":0,\"seconds\":0.001,\"audio_seconds\":null}\n",
        quoted($1), quoted(w), quoted(m), command, value
    else
      print $1, w, m
  }' OFS='\t'
