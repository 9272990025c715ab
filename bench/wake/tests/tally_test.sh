#!/usr/bin/env bash
# lib/tally.awk on a small table: what wakes (the magic word itself, not a
# decoy), misses per condition, false wakes per set and per second, speech
# left out because the fuzzy value below did not wake on it, a file heard
# without a result. Run by the test suite (wake_tally_test), or by hand:
# bench/wake/tests/tally_test.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tab=$'\t'

cat > "$scratch/positives.tsv" <<TSV
m/clean/a.wav${tab}JARVIS${tab}clean${tab}espeak:en-us${tab}130
m/clean/b.wav${tab}JARVIS${tab}clean${tab}flite:slt${tab}130
m/20db/a.wav${tab}JARVIS${tab}20db${tab}espeak:en-us${tab}130
m/10db/a.wav${tab}JARVIS${tab}10db${tab}espeak:en-us${tab}130
m/10db/b.wav${tab}JARVIS${tab}10db${tab}flite:slt${tab}130
TSV
cat > "$scratch/negatives.tsv" <<TSV
n/talk/1.wav${tab}talk${tab}3.0
n/talk/2.wav${tab}talk${tab}2.0
n/talk/3.wav${tab}talk${tab}4.0
n/testdata/4.wav${tab}testdata${tab}1.0
n/fsdd/5.wav${tab}fsdd${tab}0.5
TSV
# n/talk/3.wav did not wake the fuzzy value below: not heard here.
{ cut -f1 "$scratch/positives.tsv"; printf '%s\n' n/talk/1.wav n/talk/2.wav n/testdata/4.wav n/fsdd/5.wav; } > "$scratch/heard.txt"
# m/10db/b.wav heard without a result line: a miss, and counted as such.
cat > "$scratch/results.tsv" <<TSV
m/clean/a.wav${tab}JARVIS${tab}magic word
m/clean/b.wav${tab}JARVIK${tab}magic word variant
m/20db/a.wav${tab}JARVIS${tab}magic word
m/10db/a.wav${tab}${tab}nothing
n/talk/1.wav${tab}JARVIS${tab}magic word
n/talk/2.wav${tab}SERVICE${tab}magic word variant
n/testdata/4.wav${tab}JARVIS${tab}magic word
n/fsdd/5.wav${tab}LIGHTS ON${tab}command 1
TSV

got=$(awk -F'\t' -v pack=pack -v word=JARVIS -v z=2 -v misses="$scratch/misses.tsv" -f "$here/../lib/tally.awk" \
  "$scratch/positives.tsv" "$scratch/negatives.tsv" "$scratch/heard.txt" "$scratch/results.tsv")
#         pack word  z  clean  20db  10db  all: files secs wakes  talk        testdata    fsdd        decoy noresult heard
expected=$(printf '%s\t' pack JARVIS 2  2 1  1 0  2 2  5 10.500 2  3 9.000 1  1 1.000 1  1 0.500 0  1 1 4 | sed 's/\t$//')
status=0
if [ "$got" != "$expected" ]; then
  printf 'tally line differs:\n  got      %s\n  expected %s\n' "$got" "$expected" >&2
  status=1
fi
expected_misses=$(printf 'clean\tJARVIK\t1\n10db\t(nothing)\t1\n10db\t(no result)\t1')
got_misses=$(sort "$scratch/misses.tsv")
if [ "$got_misses" != "$(sort <<< "$expected_misses")" ]; then
  printf 'misses differ:\n%s\nexpected:\n%s\n' "$got_misses" "$expected_misses" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "tally_test: ok"
exit "$status"
