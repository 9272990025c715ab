#!/usr/bin/env bash
# How well a compiled package is heard, against a peer recognizer, on three
# sets of recordings, each heard as it is and with white noise mixed in at 20
# and 10 dB signal-to-noise:
#   - synthesised: every magic word and command of a configuration (spoken
#     numbers as words) and sentences that are no command, spoken by
#     espeak-ng in several voices and speeds, with its own silence;
#   - testdata: the speech recordings of Debian's pocketsphinx-testdata;
#   - fsdd: the Free Spoken Digit Dataset, when --fsdd names its recordings.
# Each set's configuration is compiled against the English pack at -z 0, and
# three recognizers hear the same files: the listener reading the package,
# and pocketsphinx_batch with the same English model twice, once with the
# set's sentences as a JSGF grammar and once with the package's own grammar.
# Writes bench/listen/RESULTS.md; the corpus and the raw per-file results
# stay in build/listen-bench/.
#
#   bench/listen/run.sh [--quick] [--fsdd DIR] [--listener PROGRAM]
#                       [--pack DIR] [--results FILE] [CONFIG]
#
# CONFIG          the configuration of the synthesised set (default
#                 tools/english-pack/everyday.cfg)
# --quick         small sets (two voices, one speed, ten other sentences;
#                 two recordings of each digit and speaker) for a smoke run
# --fsdd DIR      the Free Spoken Digit Dataset's recordings folder; without
#                 it that set is not run
# --listener PRG  the listener to run (default build/release's
#                 voderurodazeze-listen, built here); bench/listen/lib/
#                 stub-listener.sh stands in for it
# --pack DIR      an English pack built already (default build/packs/english,
#                 built here when missing)
# --results FILE  where to write the markdown (default bench/listen/RESULTS.md)
set -euo pipefail

run_started=$(date +%s)
listen_dir="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$listen_dir/../.." && pwd)"
config="$root/tools/english-pack/everyday.cfg"
quick=no
fsdd_folder=""
listener_program=""
pack="$root/build/packs/english"
results="$listen_dir/RESULTS.md"

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit "${1:-0}"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=yes; shift ;;
    --fsdd) fsdd_folder=$(realpath "${2:?}"); shift 2 ;;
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
# shellcheck source=lib/real-sets.sh
source "$listen_dir/lib/real-sets.sh"
# shellcheck source=lib/report.sh
source "$listen_dir/lib/report.sh"
export LC_ALL=C

[ -f "$config" ] || die "no configuration $config"
# The listener runs in the work folder: a stand-in's reference must not be
# looked for there.
if [ -n "${LISTEN_STUB_REFERENCE:-}" ]; then
  LISTEN_STUB_REFERENCE=$(realpath -m "$LISTEN_STUB_REFERENCE")
  export LISTEN_STUB_REFERENCE
fi
[ -z "$fsdd_folder" ] || [ -d "$fsdd_folder" ] || die "no folder $fsdd_folder"
build="$root/build/release"
pack_source="$root/tools/english-pack/source"
work="$root/build/listen-bench"
dictionary=/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict
ps_model=/usr/share/pocketsphinx/model/en-us/en-us
conditions=(clean 20db 10db)        # as recorded, then white noise at 20 and 10 dB SNR
declare -A snr_of=([20db]=20 [10db]=10)
silence_run=160                     # digital silence counted from 10 ms of zeros on
sets=(synth testdata)
[ -n "$fsdd_folder" ] && sets+=(fsdd)
recognizers=(listener ps-sentences ps-package)
if [ "$quick" = yes ]; then
  voices="en-us en-gb"; speeds="160"; numbers_each=2; sentence_count=10; fsdd_indices=2
else
  voices="en-us en-gb en-us+f2 en-us+m3 en-gb+f3 en-gb+m7"; speeds="130 160 190"
  numbers_each=3; sentence_count=1000; fsdd_indices=10
fi
commit="$(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD 2>/dev/null || echo ' (with changes)')"

# --- Tools, build, pack ---------------------------------------------------------------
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
  # grep reads the whole list: a grep -q that stops at the match would end
  # ninja on a broken pipe, which pipefail counts as not found.
  ninja -C "$build" -t targets all | grep '^voderurodazeze-listen:' > /dev/null ||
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

meaning_of() {  # meaning_of SET_DIR: "ID<TAB>WORDS" lines in, "ID<TAB>WORDS<TAB>MEANING" out
  awk -F'\t' -v sentences="$1/sentences.tsv" -v extensions="$pack_source/extensions" -f "$listen_dir/lib/meaning.awk"
}

# --- Each set: package, grammars, recordings, noise -------------------------------------
make_noise "$work/noise.wav" 60
noise_rms=$(rms_of "$work/noise.wav")
noise_peak=$(peak_of "$work/noise.wav")

# Compiles SET's config.cfg at -z 0 (with its grammar text), writes its
# sentences and both peer grammars, and checks that meaning.awk names every
# sentence of the package as the inspector does.
prepare_package() {
  local set=$1 dir=$work/$1
  "$compiler" -d "$pack" -c "$dir/config.cfg" -s "$dir/package" -z 0 -g "$dir/package.gram" > "$dir/compile.log" 2>&1 ||
    die "the configuration of $set did not compile (see $dir/compile.log)"
  sentence_table "$dir/config.cfg" > "$dir/sentences.tsv"
  write_jsgf "$dir/sentences.tsv" "$dir/grammar.jsgf"
  # The peer's meanings come from meaning.awk: it must name every sentence of
  # the package as the inspector does, and find nothing in its partial ones.
  "$inspector" sentences "$dir/package" --limit 100000000 |
    sed -n -E 's/^([A-Z][A-Z ]*[A-Z])  +([a-z].*)$/\1\t\2/p' > "$dir/package-sentences.tsv"
  awk -F'\t' '{ print NR "\t" $1 }' "$dir/package-sentences.tsv" | meaning_of "$dir" |
    paste - "$dir/package-sentences.tsv" |
    awk -F'\t' '{ whole = $5 ~ /^(magic word|command [0-9]+)$/; m = $3; sub(/, value .*/, "", m)
                  if (whole ? m != $5 : m != "nothing") { print; bad++ } }
                END { exit bad > 0 }' > "$dir/meaning-disagreements.tsv" ||
    die "meaning.awk and the package of $set disagree (see $dir/meaning-disagreements.tsv)"
  write_package_grammar "$dir/package.gram" "$dir/package.jsgf" "$dir/package.dict" "$dir/package-sentences.tsv"
}

# The recordings of SET as heard in every condition, its reference.tsv and
# the digital silence of each file.
prepare_corpus() {
  local set=$1 dir=$work/$1 condition
  # Every spoken command must mean what the reference says it means.
  awk -F'\t' '$2 != "other" { print $1 "\t" $3 }' "$dir/renditions.tsv" | meaning_of "$dir" |
    paste - <(awk -F'\t' '$2 != "other" { print $4 }' "$dir/renditions.tsv") |
    awk -F'\t' '$3 != $4 { print; bad++ } END { exit bad > 0 }' >&2 || die "a spoken command of $set does not mean what it should"
  speech_levels "$dir/renditions.tsv" "$dir/corpus/clean" > "$dir/levels.tsv"
  cut_noise "$dir/levels.tsv" "$work/noise.wav" "$dir/noise"
  for condition in "${conditions[@]}"; do
    [ "$condition" = clean ] && continue
    say "$set: white noise at ${snr_of[$condition]} dB"
    mix_noise "$dir/corpus/clean" "$dir/noise" "$dir/levels.tsv" "$noise_rms" "$noise_peak" "${snr_of[$condition]}" \
      "$dir/corpus/$condition"
  done
  for condition in "${conditions[@]}"; do
    awk -F'\t' -v set="$set" -v condition="$condition" 'FNR == NR { samples[$1] = $2; next }
      { printf "%s/corpus/%s/%s.wav\t%s\t%s\t%s\t%s\t%s\t%s\t%.3f\n", set, condition, $1, condition, $2, toupper($3), $4, $5, $6,
          samples[$1] / 16000 }' "$dir/levels.tsv" "$dir/renditions.tsv"
  done > "$dir/reference.tsv"
  cut -f1 "$dir/reference.tsv" > "$dir/files.txt"
  (cd "$work" && python3_debian "$listen_dir/lib/digital_silence.py" "$silence_run" < "$dir/files.txt") > "$dir/silence.tsv" ||
    die "the digital silence of $set could not be measured"
}

# synthesised: the configuration's magic words and commands, and the other
# sentences, spoken by espeak-ng.
mkdir -p "$work/synth"
cp "$config" "$work/synth/config.cfg"
say "synth: package and grammars"
prepare_package synth
grep -v '^[[:space:]]*\(#\|$\)' "$listen_dir/everyday-sentences.txt" | tr ' ' '\n' | sort -u |
  comm -23 - <(awk '{ sub(/\(.*/, "", $1); print $1 }' "$dictionary" | sort -u) > "$work/synth/unknown-words.txt"
[ ! -s "$work/synth/unknown-words.txt" ] ||
  die "everyday sentences use words the dictionary lacks: $(paste -sd' ' "$work/synth/unknown-words.txt")"
corpus_texts "$work/synth/sentences.tsv" "$numbers_each" "$listen_dir/everyday-sentences.txt" "$sentence_count" \
  > "$work/synth/texts.tsv"
renditions "$work/synth/texts.tsv" "$voices" "$speeds" > "$work/synth/renditions.tsv"
say "synth: speaking $(wc -l < "$work/synth/renditions.tsv") recordings"
synthesize "$work/synth/renditions.tsv" "$work/synth/corpus/clean"
prepare_corpus synth

# The real sets: recordings as they come, at 16 kHz.
for set in "${sets[@]}"; do
  [ "$set" = synth ] && continue
  mkdir -p "$work/$set"
  case "$set" in
    testdata) testdata_set "$work/testdata" ;;
    fsdd) fsdd_set "$work/fsdd" "$fsdd_folder" "$fsdd_indices" ;;
  esac
  say "$set: package and grammars"
  prepare_package "$set"
  set_renditions "$work/$set" > "$work/$set/renditions.tsv"
  say "$set: $(wc -l < "$work/$set/renditions.tsv") recordings"
  convert_recordings "$work/$set/sources.tsv" "$work/$set/corpus/clean"
  prepare_corpus "$set"
done
# All sets' reference in one, for a stand-in listener.
for set in "${sets[@]}"; do cat "$work/$set/reference.tsv"; done > "$work/reference.tsv"
corpus_digest=$(cd "$work" && cut -f1 reference.tsv | xargs cat | sha256sum | cut -c1-16)

# --- The recognizers ---------------------------------------------------------------------
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')
timed() {  # timed SET NAME COMMAND...: runs it in $work, wall time and peak RSS to SET/NAME.time
  local set=$1 name=$2; shift 2
  (cd "$work" && /usr/bin/time -f '%e\t%M\t%U\t%S' -o "$work/$set/$name.time" "$@")
}

# The listener: one process over every file of the set, every condition.
run_listener() {
  local set=$1 dir=$work/$1
  local files
  listener_command=("$listener_program" --json "$dir/package")
  say "$set: listener over $(wc -l < "$dir/files.txt") files"
  mapfile -t files < "$dir/files.txt"
  timed "$set" listener "${listener_command[@]}" "${files[@]}" > "$dir/listener.jsonl" 2> "$dir/listener.log" ||
    die "the listener failed (see $dir/listener.log)"
  jq -r '[.file, (if (.words | type) == "array" then (.words | join(" ")) else (.words // "") end),
          .meaning, (.seconds // 0), (if .sentence_ended == false then "no" else "" end)] | @tsv' \
    "$dir/listener.jsonl" > "$dir/results-listener.tsv" ||
    die "the listener's output is not one JSON object a line (see $dir/listener.jsonl)"
  # The listener names meanings itself; where its meaning and that of its
  # words disagree on a whole sentence, the file is listed for a look.
  cut -f1,2 "$dir/results-listener.tsv" | meaning_of "$dir" | paste - <(cut -f3 "$dir/results-listener.tsv") |
    awk -F'\t' '($3 != $4) && ($3 ~ /^(magic|command)/ || $4 ~ /^(magic|command)/)' > "$dir/listener-meaning-disagreements.tsv"
}

# The peer: one pocketsphinx_batch run over the same files with GRAMMAR and
# DICT. A file whose search ends outside the grammar's final state ("Final
# result does not match the grammar") gets an empty hypothesis: heard nothing.
run_peer() {
  local set=$1 who=$2 grammar=$3 dict=$4 dir=$work/$1
  sed -E 's|\.wav$||' "$dir/files.txt" > "$dir/$who.ctl"
  local command=(pocketsphinx_batch -adcin yes -cepdir "$work" -cepext .wav -adchdr 44
    -ctl "$dir/$who.ctl" -hmm "$ps_model" -dict "$dict" -jsgf "$grammar"
    -hyp "$dir/$who.hyp" -logfn "$dir/$who.log")
  [ "$who" = ps-sentences ] && ps_sentences_command=("${command[@]}") || ps_package_command=("${command[@]}")
  say "$set: pocketsphinx_batch ($who) over the same files"
  timed "$set" "$who" "${command[@]}" || die "pocketsphinx_batch failed (see $dir/$who.log)"
  awk '/^INFO: batch\.c\([0-9]+\): Decoding / { file = $NF; gsub(/\047/, "", file); next }
       /Final result does not match the grammar/ { print file ".wav" }' "$dir/$who.log" | sort -u > "$dir/$who-unended.txt"
  sed -n -E 's/^INFO: batch\.c\([0-9]+\): (.+): [0-9.]+ seconds speech, [0-9.]+ seconds CPU, ([0-9.]+) seconds wall$/\1.wav\t\2/p' \
    "$dir/$who.log" > "$dir/$who-seconds.tsv"
  sed -E 's/^(.*) \(([^ ]+) -?[0-9]+\)$/\2.wav\t\1/' "$dir/$who.hyp" | meaning_of "$dir" |
    awk -F'\t' 'FILENAME == ARGV[1] { seconds[$1] = $2; next } FILENAME == ARGV[2] { unended[$1] = 1; next }
                { print $0 "\t" (seconds[$1] + 0) "\t" (($1 in unended) ? "no" : "") }' \
      "$dir/$who-seconds.tsv" "$dir/$who-unended.txt" - > "$dir/results-$who.tsv"
}

for set in "${sets[@]}"; do
  run_listener "$set"
  run_peer "$set" ps-sentences "$work/$set/grammar.jsgf" "$dictionary"
  run_peer "$set" ps-package "$work/$set/package.jsgf" "$work/$set/package.dict"
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# --- Scores and report -------------------------------------------------------------------
for set in "${sets[@]}"; do
  for who in "${recognizers[@]}"; do
    awk -F'\t' -v scored="$work/$set/scored-$who.tsv" -f "$listen_dir/lib/score.awk" \
      "$work/$set/reference.tsv" "$work/$set/results-$who.tsv" > "$work/$set/scores-$who.tsv"
  done
done
run_seconds=$(( $(date +%s) - run_started ))
say "writing $results"
write_results > "$results"
say "done in $run_seconds s: $results"
