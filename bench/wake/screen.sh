#!/usr/bin/env bash
# Which of a pack's magic words the listener hears as themselves: each magic
# word spoken by the wake benchmark's 50 synthesised voices and speeds (as
# synthesised, and with white noise at 20 and 10 dB), heard with a package
# of that word and the five home commands at each fuzzy value 0 (no decoy)
# to 7. A magic word the model hears poorly with no decoy at all wakes
# nobody whatever its decoys; the English pack offers only the words this
# screen keeps (the rule below). A decoy whose step of the fuzzy value takes
# the magic word from more than one more recording of a condition is a
# thief: the English pack's source names it after "not", and its builder
# chooses another. Writes bench/wake/SCREEN.md; the
# recordings are the wake benchmark's own (build/wake-bench/recordings/),
# made once and shared with run.sh.
#
#   bench/wake/screen.sh [--pack DIR] [--jobs N] [--results FILE]
#
# --pack DIR        an English pack built already (default the build's own,
#                   build/release/packs/english, made here)
# --jobs N          magic words heard at a time (default 2)
# --results FILE    where to write the markdown (default bench/wake/SCREEN.md)
set -euo pipefail

run_started=$(date +%s)
wake_dir="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$wake_dir/../.." && pwd)"
listen_dir="$root/bench/listen"
pack=""
jobs=2
results="$wake_dir/SCREEN.md"
command_line="bench/wake/screen.sh"

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit "${1:-0}"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --pack) pack=$(realpath "${2:?}"); command_line+=" --pack DIR"; shift 2 ;;
    --jobs) jobs=${2:?}; command_line+=" --jobs $2"; shift 2 ;;
    --results) results=$(realpath -m "${2:?}"); shift 2 ;;
    -h|--help) usage ;;
    *) echo "unknown argument: $1" >&2; usage 2 ;;
  esac
done

# shellcheck source=../lib/common.sh
source "$root/bench/lib/common.sh"
# shellcheck source=../listen/lib/corpus.sh
source "$listen_dir/lib/corpus.sh"
# shellcheck source=lib/corpus.sh
source "$wake_dir/lib/corpus.sh"
export LC_ALL=C
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || die "--jobs takes a positive number"

# The rule: a magic word is kept when the package without decoys hears at
# least this share of its recordings as synthesised as the magic word. The
# four first magic words stay whatever the screen finds: configurations name
# them.
least_heard_percent=90
screened_fuzzy=(0 1 2 3 4 5 6 7)
# A step of the fuzzy value that misses more than this many more of a
# condition's recordings than the step below has taken the magic word: its
# decoy is a thief (with 50 recordings, the benchmark's 2 points).
most_more_missed=1

say "tools"
"$root/scripts/install-deps.sh" wake-bench
build="$root/build/release"
work="$root/build/wake-bench"
mkdir -p "$work"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRZ_WERROR=OFF > "$work/screen-build.log" 2>&1 ||
  { tail -30 "$work/screen-build.log" >&2; die "the release build failed (see $work/screen-build.log)"; }
targets=(voderurodazeze voderurodazeze-listen voderurodazeze-inspect)
[ -n "$pack" ] || targets+=(english_pack)
nice cmake --build "$build" --target "${targets[@]}" >> "$work/screen-build.log" 2>&1 ||
  { tail -30 "$work/screen-build.log" >&2; die "the release build failed (see $work/screen-build.log)"; }
compiler="$build/driver/voderurodazeze"
listener="$build/listen/voderurodazeze-listen"
inspector="$build/inspect/voderurodazeze-inspect"
pack=${pack:-$build/packs/english}
[ -n "$(ls -A "$pack" 2>/dev/null)" ] || die "no pack in $pack"
commit="$(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD 2>/dev/null || echo ' (with changes)')"

screen=$work/screen
rm -rf "$screen"
mkdir -p "$screen"
magic_words_of "$pack" "$screen/customize.txt" > "$screen/words.txt" || die "$pack offers no magic word"

recordings=$work/recordings
keep_recordings_of_same_tools "$recordings"
prepare_noise "$recordings"
voices=$(magic_voice_speeds)

# One magic word: its recordings, its packages, what the listener heard.
# Prints "WORD<TAB>Z<TAB>CONDITION<TAB>MISSES<TAB>RECORDINGS<TAB>DECOYS" lines,
# DECOYS the package's words heard in the magic word's place (blank-separated).
screen_word() {
  local word=$1 dir=$recordings/magic/$1 z out condition decoys
  make_magic_recordings "$word" "$voices" "$dir"
  for z in "${screened_fuzzy[@]}"; do
    out=$screen/$word/z$z
    mkdir -p "$out"
    { printf '__MAGIC WORD:\n%s\n' "${word,,}"; cat "$wake_dir/home-commands.cfg"; } > "$out/config.cfg"
    "$compiler" -d "$pack" -c "$out/config.cfg" -s "$out/package" -z "$z" > "$out/compile.log" 2>&1 ||
      die "$word at -z $z did not compile (see $out/compile.log)"
    decoys=$(decoys_of "$out/package" | tr '\n' ' ')
    for condition in "${conditions[@]}"; do
      cut -f1 "$dir/renditions.tsv" | sed "s|^|$dir/$condition/|; s|\$|.wav|"
    done > "$out/heard.txt"
    xargs nice "$listener" "$out/package" < "$out/heard.txt" > "$out/results.tsv" 2> "$out/listener.log" ||
      die "the listener failed on $word at -z $z (see $out/listener.log)"
    awk -F'\t' -v word="$word" -v z="$z" -v decoys="$decoys" -v OFS='\t' '{
        n = split($1, part, "/"); condition = part[n - 1]
        ++count[condition]; if ($3 != "magic word") ++missed[condition] }
      END { for (c in count) print word, z, c, missed[c] + 0, count[c], decoys }' "$out/results.tsv"
  done
}

say "$(wc -l < "$screen/words.txt") magic words of $pack"
while read -r word; do
  while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do wait -n || die "a magic word's screen failed"; done
  screen_word "$word" > "$screen/$word.tsv" &
done < "$screen/words.txt"
while [ "$(jobs -pr | wc -l)" -gt 0 ]; do wait -n || die "a magic word's screen failed"; done
while read -r word; do cat "$screen/$word.tsv"; done < "$screen/words.txt" > "$screen/misses.tsv"

# "WORD<TAB>VERDICT<TAB>the six miss rates" lines, in the pack's order.
awk -F'\t' -v OFS='\t' -v least="$least_heard_percent" -v first="$first_magic_words" '
  BEGIN { split(first, f, " "); for (i in f) is_first[f[i]] = 1 }
  !($1 in seen) { seen[$1] = 1; order[++words] = $1 }
  { rate[$1, $2, $3] = sprintf("%.0f %%", 100 * $4 / $5); if ($2 == 0 && $3 == "clean") heard[$1] = 100 * ($5 - $4) / $5 }
  END {
    for (i = 1; i <= words; ++i) {
      w = order[i]
      verdict = heard[w] >= least ? "kept" : (w in is_first ? "kept: one of the first four" : "left out")
      print w, verdict, rate[w, 0, "clean"], rate[w, 0, "20db"], rate[w, 0, "10db"], rate[w, 3, "clean"], rate[w, 3, "20db"], rate[w, 3, "10db"]
    }
  }' "$screen/misses.tsv" > "$screen/verdicts.tsv"

# "WORD<TAB>Z<TAB>DECOY<TAB>MORE MISSED" lines: the steps that take the magic
# word, MORE MISSED the recordings each condition lost at that step.
awk -F'\t' -v OFS='\t' -v most="$most_more_missed" -v top="${screened_fuzzy[-1]}" -v conditions="${conditions[*]}" '
  !($1 in seen) { seen[$1] = 1; order[++words] = $1 }
  { missed[$1, $2, $3] = $4; decoys[$1, $2] = $6 }
  END {
    for (i = 1; i <= words; ++i) {
      w = order[i]
      for (z = 1; z <= top; ++z) {
        thief = 0; more = ""
        nc = split(conditions, condition, " ")
        for (c = 1; c <= nc; ++c) {
          d = missed[w, z, condition[c]] - missed[w, z - 1, condition[c]]
          if (d > most) thief = 1
          more = more (c > 1 ? " / " : "") (d > 0 ? "+" d : d)
        }
        if (!thief) continue
        delete before; n = split(decoys[w, z - 1], list, " "); for (k = 1; k <= n; ++k) before[list[k]] = 1
        added = ""; n = split(decoys[w, z], list, " ")
        for (k = 1; k <= n; ++k) if (!(list[k] in before)) added = added (added == "" ? "" : " ") list[k]
        print w, z, added, more
      }
    }
  }' "$screen/misses.tsv" > "$screen/thieves.tsv"
robbed=$(cut -f1 "$screen/thieves.tsv" | sort -u | wc -l)

kept=$(grep -c $'\tkept' "$screen/verdicts.tsv" || true)
say "writing $results"
{
  echo "# Which magic words the listener hears as themselves"
  echo
  echo "Written by \`$command_line\` (see [README.md](README.md)) in $(( $(date +%s) - run_started )) s;"
  echo "each package and what the listener heard are in \`build/wake-bench/screen/\`."
  echo
  echo "- Commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC'); pack \`$(sed "s|$root/||" <<< "$pack")\`."
  echo "- $recordings_made_by."
  echo
  echo "Each magic word is spoken by the wake benchmark's 50 synthesised voices and"
  echo "speeds (see [README.md](README.md)), as synthesised and with white noise at"
  echo "20 and 10 dB, and heard with a package holding it and the five commands of"
  echo "[home-commands.cfg](home-commands.cfg), compiled at \`-z 0\` (no decoy) and at"
  echo "the default \`-z 3\` (and at every other fuzzy value: see the thieves"
  echo "below). A miss is a recording not heard as the magic word."
  echo
  echo "**The rule:** a magic word is kept when the package at \`-z 0\` hears at least"
  echo "$least_heard_percent % of its recordings as synthesised as the magic word: the model"
  echo "hears it as the dictionary spells it. COMPUTER, JARVIS, JASPER and ASSISTANT,"
  echo "the magic words the pack has always offered, stay whatever the screen finds."
  echo "The recordings are the wake benchmark's own, so its figures on the words"
  echo "kept are those of words chosen on them."
  echo
  echo "$kept of the $(wc -l < "$screen/verdicts.tsv") magic words screened are kept."
  echo
  echo "| magic word | verdict | \`-z 0\` miss as synthesised | at 20 dB | at 10 dB | \`-z 3\` miss as synthesised | at 20 dB | at 10 dB |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|"
  awk -F'\t' '{ printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6, $7, $8 }' "$screen/verdicts.tsv"
  echo
  echo "## Decoys that take the magic word"
  echo
  echo "Each step of the fuzzy value adds one decoy; a recording heard as a decoy"
  echo "is rejected. The same recordings are heard with the packages at \`-z 1\` to"
  echo "\`7\` as well. **A decoy is a thief** when the step that adds it misses more"
  echo "than $most_more_missed more of a condition's 50 recordings than the step below (more than"
  echo "2 points, the most the benchmark allows a step). The English pack's"
  echo "\`magic_words.txt\` names a thief after \`not\` on its magic word's line, and"
  echo "the builder then chooses another; the thieves listed here are those of the"
  echo "pack screened."
  echo
  echo "$(( $(wc -l < "$screen/verdicts.tsv") - robbed )) of the $(wc -l < "$screen/verdicts.tsv") magic words screened have no thief among their decoys."
  echo
  if [ -s "$screen/thieves.tsv" ]; then
    echo "| magic word | \`-z\` | decoy added | more missed as synthesised / 20 dB / 10 dB |"
    echo "|---|---:|---|---|"
    awk -F'\t' '{ printf "| %s | %s | %s | %s |\n", $1, $2, $3, $4 }' "$screen/thieves.tsv"
  fi
} > "$results"
say "done: $results"
