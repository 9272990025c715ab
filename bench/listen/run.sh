#!/usr/bin/env bash
# How well a compiled package is heard: speaks every magic word and command of
# a configuration (spoken numbers as words) with espeak-ng in several voices
# and speeds, plus everyday sentences that are no command, mixes in white
# noise at 40, 20 and 10 dB signal-to-noise, compiles the configuration
# against the English pack at -z 0, and lets two recognizers hear the same
# files: the listener reading the package, and pocketsphinx_batch with the
# same sentences as a JSGF grammar and the same English model. Writes
# bench/listen/RESULTS.md side by side; the corpus and the raw per-file
# results stay in build/listen-bench/.
#
#   bench/listen/run.sh [--quick] [--listener PROGRAM] [--pack DIR]
#                       [--results FILE] [CONFIG]
#
# CONFIG          the configuration (default tools/english-pack/everyday.cfg)
# --quick         a small corpus (two voices, one speed, ten everyday
#                 sentences) for a smoke run
# --listener PRG  the listener to run (default build/release's
#                 voderurodazeze-listen, built here); bench/listen/lib/
#                 stub-listener.sh stands in for it
# --pack DIR      an English pack built already (default build/packs/english,
#                 built here when missing)
# --results FILE  where to write the markdown (default bench/listen/RESULTS.md)
set -euo pipefail

listen_dir="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$listen_dir/../.." && pwd)"
config="$root/tools/english-pack/everyday.cfg"
quick=no
listener_program=""
pack="$root/build/packs/english"
results="$listen_dir/RESULTS.md"

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit "${1:-0}"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=yes; shift ;;
    --listener) listener_program=$(realpath "${2:?}"); shift 2 ;;
    --pack) pack=$(realpath "${2:?}"); shift 2 ;;
    --results) results=$(realpath -m "${2:?}"); shift 2 ;;
    -h|--help) usage ;;
    -*) echo "unknown option: $1" >&2; usage 2 ;;
    *) config=$(realpath "$1"); shift ;;
  esac
done

# shellcheck source=../lib/common.sh
source "$root/bench/lib/common.sh"
# shellcheck source=../lib/inputs.sh
source "$root/bench/lib/inputs.sh"
# shellcheck source=lib/corpus.sh
source "$listen_dir/lib/corpus.sh"
# shellcheck source=lib/report.sh
source "$listen_dir/lib/report.sh"
export LC_ALL=C

[ -f "$config" ] || die "no configuration $config"
build="$root/build/release"
pack_source="$root/tools/english-pack/source"
work="$root/build/listen-bench"
package="$work/package"
dictionary=/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict
ps_model=/usr/share/pocketsphinx/model/en-us/en-us
levels=(40 20 10)                   # signal-to-noise ratios, dB
pad_samples=8000                    # noise heard before and after the speech: 0.5 s
if [ "$quick" = yes ]; then
  voices="en-us en-gb"; speeds="160"; numbers_each=2; sentence_count=10
else
  voices="en-us en-gb en-us+f2 en-us+m3 en-gb+f3 en-gb+m7"; speeds="130 160 190"
  numbers_each=3; sentence_count=1000
fi
commit="$(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD 2>/dev/null || echo ' (with changes)')"

# --- Tools, build, pack, package ------------------------------------------------
say "tools"
"$root/scripts/install-deps.sh" listen-bench
mkdir -p "$work"
targets=(voderurodazeze voderurodazeze-inspect)
say "release build"
# Warnings stay warnings here, as in bench/run-benchmark.sh: a measurement
# must not stop on a compiler's false finding at -O3.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRZ_WERROR=OFF > "$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log" >&2; die "the release build failed (see $work/build.log)"; }
if [ -z "$listener_program" ]; then
  ninja -C "$build" -t targets all | grep -q '^voderurodazeze-listen:' ||
    die "this tree has no voderurodazeze-listen yet; run with --listener $listen_dir/lib/stub-listener.sh"
  targets+=(voderurodazeze-listen)
fi
# Everything of an earlier run goes: the corpus is made again, the same.
find "$work" -mindepth 1 -maxdepth 1 ! -name build.log -exec rm -rf {} +
nice cmake --build "$build" --target "${targets[@]}" >> "$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log" >&2; die "the release build failed (see $work/build.log)"; }
compiler="$build/driver/voderurodazeze"
inspector="$build/inspect/voderurodazeze-inspect"
listener_program=${listener_program:-$build/listen/voderurodazeze-listen}
if [ -z "$(ls -A "$pack" 2>/dev/null)" ]; then
  say "English pack"
  "$root/tools/english-pack/build-english-pack.sh" "$pack" > "$work/english-pack.log" 2>&1 ||
    { tail -30 "$work/english-pack.log" >&2; die "the English pack did not build (see $work/english-pack.log)"; }
fi
compile_command=("$compiler" -d "$pack" -c "$config" -s "$package" -z 0)
"${compile_command[@]}" > "$work/compile.log" 2>&1 || die "the configuration did not compile (see $work/compile.log)"
package_bytes=$(bytes_of "$package"/*)

# --- Sentences, grammar, texts ----------------------------------------------------
say "sentences and grammar"
sentence_table "$config" > "$work/sentences.tsv"
write_jsgf "$work/sentences.tsv" "$work/grammar.jsgf"
meaning_of() { awk -F'\t' -v sentences="$work/sentences.tsv" -v extensions="$pack_source/extensions" \
                 -f "$listen_dir/lib/meaning.awk"; }
# The peer's meanings come from meaning.awk: it must name every sentence of
# the package as the inspector does, and find nothing in its partial ones.
"$inspector" sentences "$package" --limit 100000000 |
  sed -n -E 's/^([A-Z][A-Z ]*[A-Z])  +([a-z].*)$/\1\t\2/p' > "$work/package-sentences.tsv"
awk -F'\t' '{ print NR "\t" $1 }' "$work/package-sentences.tsv" | meaning_of |
  paste - "$work/package-sentences.tsv" |
  awk -F'\t' '{ whole = $5 ~ /^(magic word|command [0-9]+)$/; m = $3; sub(/, value .*/, "", m)
                if (whole ? m != $5 : m != "nothing") { print; bad++ } }
              END { exit bad > 0 }' > "$work/meaning-disagreements.tsv" ||
  die "meaning.awk and the package disagree (see $work/meaning-disagreements.tsv)"
grep -v '^[[:space:]]*\(#\|$\)' "$listen_dir/everyday-sentences.txt" | tr ' ' '\n' | sort -u |
  comm -23 - <(awk '{ sub(/\(.*/, "", $1); print $1 }' "$dictionary" | sort -u) > "$work/unknown-words.txt"
[ ! -s "$work/unknown-words.txt" ] || die "everyday sentences use words the dictionary lacks: $(paste -sd' ' "$work/unknown-words.txt")"
corpus_texts "$work/sentences.tsv" "$numbers_each" "$listen_dir/everyday-sentences.txt" "$sentence_count" > "$work/texts.tsv"
# Every spoken command must mean what the reference says it means.
awk -F'\t' '$2 != "everyday" { print $1 "\t" $3 }' "$work/texts.tsv" | meaning_of |
  paste - <(awk -F'\t' '$2 != "everyday" { print $4 }' "$work/texts.tsv") |
  awk -F'\t' '$3 != $4 { print; bad++ } END { exit bad > 0 }' >&2 || die "a spoken command does not mean what it should"

# --- Recordings -----------------------------------------------------------------------
renditions "$work/texts.tsv" "$voices" "$speeds" > "$work/renditions.tsv"
say "speaking $(wc -l < "$work/renditions.tsv") recordings"
synthesize "$work/renditions.tsv" "$work/clean" "$pad_samples"
make_noise "$work/noise.wav" 60
cut_noise "$work/clean" "$work/noise.wav" "$pad_samples" "$work/noise"
noise_rms=$(rms_of "$work/noise.wav")
zero_runs=()  # the longest run of zero samples at each noise level
for level in "${levels[@]}"; do
  say "mixing noise at $level dB"
  mix_noise "$work/clean" "$work/noise" "$noise_rms" "$level" "$work/corpus/${level}db"
  zero_runs+=("$(check_recordings "$work/corpus/${level}db")")
done
for level in "${levels[@]}"; do
  awk -F'\t' -v level="$level" -v pad="$pad_samples" 'FNR == NR { samples[$1] = $2; next }
    { printf "corpus/%sdb/%s.wav\t%s\t%s\t%s\t%s\t%s\t%s\t%.3f\n", level, $1, level, $2, toupper($3), $4, $5, $6,
        (samples[$1] + 2 * pad) / 16000 }' "$work/clean/levels.tsv" "$work/renditions.tsv"
done > "$work/reference.tsv"
cut -f1 "$work/reference.tsv" > "$work/files.txt"
corpus_digest=$(cd "$work" && xargs cat < files.txt | sha256sum | cut -c1-16)
audio_seconds=$(awk -F'\t' '{ s += $8 } END { printf "%.1f", s }' "$work/reference.tsv")

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')
timed() {  # timed NAME COMMAND...: runs it in $work, wall time and peak RSS to NAME.time
  local name=$1; shift
  (cd "$work" && /usr/bin/time -f '%e\t%M\t%U\t%S' -o "$work/$name.time" "$@")
}

# --- The listener: one process over every file of every noise level ---------------
listener_command=("$listener_program" --json "$package")
say "listener over $(wc -l < "$work/files.txt") files"
mapfile -t files < "$work/files.txt"
timed listener "${listener_command[@]}" "${files[@]}" > "$work/listener.jsonl" 2> "$work/listener.log" ||
  die "the listener failed (see $work/listener.log)"
jq -r '[.file, (if (.words | type) == "array" then (.words | join(" ")) else (.words // "") end),
        .meaning, (.seconds // 0)] | @tsv' "$work/listener.jsonl" > "$work/results-listener.tsv" ||
  die "the listener's output is not one JSON object a line (see $work/listener.jsonl)"
# The listener names meanings itself; where its meaning and that of its words
# disagree on a whole sentence, the file is listed for a look.
cut -f1,2 "$work/results-listener.tsv" | meaning_of | paste - <(cut -f3 "$work/results-listener.tsv") |
  awk -F'\t' '($3 != $4) && ($3 ~ /^(magic|command)/ || $4 ~ /^(magic|command)/)' > "$work/listener-meaning-disagreements.tsv"

# --- The peer: pocketsphinx_batch, one run over the same files ------------------------
sed -E 's|^corpus/(.*)\.wav$|\1|' "$work/files.txt" > "$work/pocketsphinx.ctl"
pocketsphinx_command=(pocketsphinx_batch -adcin yes -cepdir "$work/corpus" -cepext .wav -adchdr 44
  -ctl "$work/pocketsphinx.ctl" -hmm "$ps_model" -dict "$dictionary" -jsgf "$work/grammar.jsgf"
  -hyp "$work/pocketsphinx.hyp" -logfn "$work/pocketsphinx.log")
say "pocketsphinx_batch over the same files"
timed pocketsphinx "${pocketsphinx_command[@]}" || die "pocketsphinx_batch failed (see $work/pocketsphinx.log)"
sed -n -E 's/^INFO: batch\.c\([0-9]+\): (.+): [0-9.]+ seconds speech, [0-9.]+ seconds CPU, ([0-9.]+) seconds wall$/corpus\/\1.wav\t\2/p' \
  "$work/pocketsphinx.log" > "$work/pocketsphinx-seconds.tsv"
sed -E 's/^(.*) \(([^ ]+) -?[0-9]+\)$/corpus\/\2.wav\t\1/' "$work/pocketsphinx.hyp" | meaning_of |
  awk -F'\t' 'FNR == NR { seconds[$1] = $2; next } { print $0 "\t" (seconds[$1] + 0) }' \
    "$work/pocketsphinx-seconds.tsv" - > "$work/results-pocketsphinx.tsv"
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# --- Scores and report -------------------------------------------------------------------
for who in listener pocketsphinx; do
  awk -F'\t' -v scored="$work/scored-$who.tsv" -f "$listen_dir/lib/score.awk" \
    "$work/reference.tsv" "$work/results-$who.tsv" > "$work/scores-$who.tsv"
done
say "writing $results"
write_results > "$results"
say "done: $results"
