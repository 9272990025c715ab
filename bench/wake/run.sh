#!/usr/bin/env bash
# How well a package wakes on its magic word and only on it, for each magic
# word of an English pack and each fuzzy value 0 to 7, against a peer keyword
# spotter on the same recordings:
#   - the miss rate on the magic word spoken by espeak-ng and flite in many
#     voices and speeds, as synthesised and with white noise at 20 and 10 dB;
#   - false wakes per hour of speech that holds no magic word: synthesised
#     everyday talk, the real recordings of pocketsphinx-testdata and, with
#     --fsdd, the Free Spoken Digit Dataset.
# Each package holds one magic word and five home commands (home-commands.cfg),
# compiled from the pack at each -z. Each magic word's packages are heard in
# order of the fuzzy value: -z 0 hears every recording, each higher value
# the magic word's recordings and only the other speech that woke the value
# below (a decoy more can only take a wake away; see "Listening" below). The
# peer is pocketsphinx's keyword spotting, all magic words in one -kws file,
# one run per threshold of the sweep. Writes bench/wake/RESULTS.md and a plot
# per magic word beside it; the recordings (made once, kept for the next run)
# and every file's result stay in build/wake-bench/.
#
#   bench/wake/run.sh [--quick] [--words WORD,... | --all-words] [--talk-minutes N]
#                     [--fsdd DIR] [--pack DIR] [--compare-pack DIR]
#                     [--thresholds "T ..."] [--jobs N] [--results FILE]
#
# --quick           a smoke run of a few minutes: six recordings of each magic
#                   word, 3 minutes of talk (unless --talk-minutes), one
#                   recording of each digit and speaker, five thresholds
# --words W,...     the magic words to measure
# --all-words       every magic word of the pack
#                   Without either: COMPUTER, JARVIS, JASPER and ASSISTANT (the
#                   four the English pack has always offered) and, of the
#                   pack's others in alphabetical order, the first and every
#                   12th after it (four more of the English pack's 51).
# --talk-minutes N  minutes of synthesised everyday talk (default 60)
# --fsdd DIR        the Free Spoken Digit Dataset's recordings folder; without
#                   it that set is not heard
# --pack DIR        an English pack built already (default the build's own,
#                   build/release/packs/english, made here)
# --compare-pack D  a second pack (an older one, say): the measured magic words
#                   it holds are measured with it too, side by side
# --thresholds "T"  the peer's keyword thresholds (default
#                   "1e-5 1e-10 1e-15 1e-20 1e-25 1e-30 1e-40 1e-50")
# --jobs N          magic words heard at a time (default 1: the machine is shared)
# --results FILE    where to write the markdown (default bench/wake/RESULTS.md);
#                   the plots go beside it
set -euo pipefail

run_started=$(date +%s)
wake_dir="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$wake_dir/../.." && pwd)"
listen_dir="$root/bench/listen"
quick=no
words_asked=""
all_words=no
talk_minutes=""
fsdd_folder=""
pack=""
compare_pack=""
thresholds=""
jobs=1
results="$wake_dir/RESULTS.md"
command_line="bench/wake/run.sh"

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit "${1:-0}"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=yes; command_line+=" --quick"; shift ;;
    --words) words_asked=${2:?}; command_line+=" --words $2"; shift 2 ;;
    --all-words) all_words=yes; command_line+=" --all-words"; shift ;;
    --talk-minutes) talk_minutes=${2:?}; command_line+=" --talk-minutes $2"; shift 2 ;;
    --fsdd) fsdd_folder=$(realpath "${2:?}"); command_line+=" --fsdd DIR"; shift 2 ;;
    --pack) pack=$(realpath "${2:?}"); command_line+=" --pack DIR"; shift 2 ;;
    --compare-pack) compare_pack=$(realpath "${2:?}"); command_line+=" --compare-pack DIR"; shift 2 ;;
    --thresholds) thresholds=${2:?}; command_line+=" --thresholds \"$2\""; shift 2 ;;
    --jobs) jobs=${2:?}; command_line+=" --jobs $2"; shift 2 ;;
    --results) results=$(realpath -m "${2:?}"); shift 2 ;;
    -h|--help) usage ;;
    *) echo "unknown argument: $1" >&2; usage 2 ;;
  esac
done

# shellcheck source=../lib/common.sh
source "$root/bench/lib/common.sh"
# shellcheck source=../lib/inputs.sh
source "$root/bench/lib/inputs.sh"
# shellcheck source=../listen/lib/corpus.sh
source "$listen_dir/lib/corpus.sh"
# shellcheck source=lib/corpus.sh
source "$wake_dir/lib/corpus.sh"
# shellcheck source=lib/listening.sh
source "$wake_dir/lib/listening.sh"
# shellcheck source=lib/peer.sh
source "$wake_dir/lib/peer.sh"
# shellcheck source=lib/report.sh
source "$wake_dir/lib/report.sh"
export LC_ALL=C

[[ "$talk_minutes" =~ ^[0-9]*$ ]] || die "--talk-minutes takes a whole number of minutes"
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || die "--jobs takes a positive number"
[ -z "$fsdd_folder" ] || [ -d "$fsdd_folder" ] || die "no folder $fsdd_folder"
[ -z "$compare_pack" ] || [ -d "$compare_pack" ] || die "no pack $compare_pack"
build="$root/build/release"
work="$root/build/wake-bench"
dictionary=/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict
ps_model=/usr/share/pocketsphinx/model/en-us/en-us
fuzzy_values=(0 1 2 3 4 5 6 7)
default_fuzzy=3
talk_voices="$espeak_voices $flite_voices"
talk_speeds="130 160 190"
if [ "$quick" = yes ]; then
  magic_voice_speeds=$(voice_speeds "espeak:en-us espeak:en-gb espeak:en-us+f2 espeak:en-gb+m3" 160
                       voice_speeds "flite:kal16 flite:slt" 160)
  talk_minutes=${talk_minutes:-3}; fsdd_indices=1
  thresholds=${thresholds:-"1e-10 1e-20 1e-30 1e-40 1e-60"}
else
  magic_voice_speeds=$(magic_voice_speeds)
  talk_minutes=${talk_minutes:-60}; fsdd_indices=20
  thresholds=${thresholds:-"1e-5 1e-10 1e-15 1e-20 1e-25 1e-30 1e-40 1e-50"}
fi
[ "$talk_minutes" -gt 0 ] || die "--talk-minutes must be at least 1"
# The sweep from the loosest threshold to the strictest (see lib/peer.sh).
read -r -a thresholds <<< "$(tr ' ' '\n' <<< "$thresholds" | grep . | sort -g -u | paste -sd' ')"
[ "${#thresholds[@]}" -ge 2 ] || die "the peer's sweep needs at least two thresholds"
commit="$(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD 2>/dev/null || echo ' (with changes)')"

# --- Tools, build, packs ---------------------------------------------------------------
say "tools"
"$root/scripts/install-deps.sh" wake-bench
mkdir -p "$work"
say "release build"
# Warnings stay warnings here, as in the other benchmarks: a measurement must
# not stop on a compiler's false finding at -O3.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRZ_WERROR=OFF > "$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log" >&2; die "the release build failed (see $work/build.log)"; }
# The recordings of an earlier run are kept (each is made once: see
# lib/corpus.sh) while the tools that made them are the same, and so are the
# peer's results on the same files (see lib/peer.sh); everything else goes.
keep_recordings_of_same_tools "$work/recordings"
find "$work" -mindepth 1 -maxdepth 1 ! -name build.log ! -name recordings ! -name peer-runs -exec rm -rf {} +
# The English pack is the build's own (english_pack), made again whenever its
# source or the pack builder changes, unless --pack names another.
targets=(voderurodazeze voderurodazeze-inspect voderurodazeze-listen)
[ -n "$pack" ] || targets+=(english_pack)
nice cmake --build "$build" --target "${targets[@]}" >> "$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log" >&2; die "the release build failed (see $work/build.log)"; }
compiler="$build/driver/voderurodazeze"
inspector="$build/inspect/voderurodazeze-inspect"
listener="$build/listen/voderurodazeze-listen"
pack=${pack:-$build/packs/english}
[ -n "$(ls -A "$pack" 2>/dev/null)" ] || die "no pack in $pack"

# packs: "pack" is --pack, "compared" is --compare-pack; pack_dir_of names their folders.
declare -A pack_dir_of=([pack]="$pack")
packs=(pack)
magic_words_of "$pack" "$work/customize-pack.txt" > "$work/magic-words-pack.txt" || die "$pack offers no magic word"
if [ -n "$compare_pack" ]; then
  pack_dir_of[compared]=$compare_pack
  packs+=(compared)
  magic_words_of "$compare_pack" "$work/customize-compared.txt" > "$work/magic-words-compared.txt" || die "$compare_pack offers no magic word"
fi
if [ -n "$words_asked" ]; then
  tr -s ', ' '\n' <<< "${words_asked^^}" | grep . | awk '!seen[$0]++' > "$work/words.txt"
  unknown=$(grep -vxF -f "$work/magic-words-pack.txt" "$work/words.txt" | paste -sd' ' || true)
  [ -z "$unknown" ] || die "not a magic word of $pack: $unknown (it offers $(paste -sd' ' "$work/magic-words-pack.txt"))"
elif [ "$all_words" = yes ]; then
  cp "$work/magic-words-pack.txt" "$work/words.txt"
else
  # The English pack's first magic words, then every 12th of the others in
  # the pack's (alphabetical) order, from the first.
  tr ' ' '\n' <<< "$first_magic_words" | grep -xF -f "$work/magic-words-pack.txt" > "$work/words.txt" || true
  grep -vxF -f "$work/words.txt" "$work/magic-words-pack.txt" | awk 'NR % 12 == 1' >> "$work/words.txt"
fi
[ -z "$words_asked" ] || [ "$all_words" = no ] || die "--words and --all-words exclude each other"
mapfile -t words < "$work/words.txt"
# The words each pack is measured on: all chosen for the pack, those of them
# it holds too for the compared pack.
cp "$work/words.txt" "$work/words-pack.txt"
[ -z "$compare_pack" ] || grep -xF -f "$work/magic-words-compared.txt" "$work/words.txt" > "$work/words-compared.txt" || true
say "magic words: ${words[*]}"

# --- Recordings -----------------------------------------------------------------------------
recordings=$work/recordings
prepare_noise "$recordings"

# The magic word: every voice and speed, as synthesised, and with its own
# stretch of the noise over its whole length at 20 and 10 dB (bench/listen's
# levels and mixing). positives.tsv: "FILE<TAB>WORD<TAB>CONDITION<TAB>VOICE<TAB>SPEED".
for word in "${words[@]}"; do
  dir=$recordings/magic/$word
  say "magic word $word: $(wc -l <<< "$magic_voice_speeds") recordings"
  make_magic_recordings "$word" "$magic_voice_speeds" "$dir"
  for condition in "${conditions[@]}"; do
    awk -F'\t' -v w="$word" -v c="$condition" '{ print "recordings/magic/" w "/" c "/" $1 ".wav\t" w "\t" c "\t" $2 "\t" $3 }' "$dir/renditions.tsv"
  done
done > "$work/positives.tsv"

# Speech without a magic word. negatives.tsv: "FILE<TAB>SET<TAB>OWN SECONDS".
cat "$work"/magic-words-*.txt | tr '[:upper:]' '[:lower:]' | sort -u > "$work/talk-excluded.txt"
mapfile -t excluded < "$work/talk-excluded.txt"
python3_debian "$wake_dir/lib/talk.py" "$wake_dir/talk-templates.txt" $((talk_minutes * 60)) \
  --plain "$listen_dir/everyday-sentences.txt" "${excluded[@]/#/--exclude=}" > "$work/talk-sentences.txt"
tr ' ' '\n' < "$work/talk-sentences.txt" | sort -u |
  comm -23 - <(awk '{ sub(/\(.*/, "", $1); print $1 }' "$dictionary" | sort -u) > "$work/talk-unknown-words.txt"
[ ! -s "$work/talk-unknown-words.txt" ] ||
  die "the talk uses words the dictionary lacks: $(paste -sd' ' "$work/talk-unknown-words.txt")"
say "talk: $talk_minutes minutes"
speak_talk "$work/talk-sentences.txt" "$talk_voices" "$talk_speeds" $((talk_minutes * 60)) "$recordings/talk" > "$work/talk.tsv"
sets=(talk testdata)
testdata_sources > "$work/testdata-sources.tsv"
convert_with_tail "$work/testdata-sources.tsv" "$recordings/testdata" > "$work/testdata-samples.tsv"
if [ -n "$fsdd_folder" ]; then
  sets+=(fsdd)
  fsdd_sources "$fsdd_folder" "$fsdd_indices" > "$work/fsdd-sources.tsv"
  [ -s "$work/fsdd-sources.tsv" ] || die "no {digit}_{speaker}_{index}.wav recordings in $fsdd_folder"
  say "fsdd: $(wc -l < "$work/fsdd-sources.tsv") recordings"
  convert_with_tail "$work/fsdd-sources.tsv" "$recordings/fsdd" > "$work/fsdd-samples.tsv"
fi
{
  awk -F'\t' '{ printf "recordings/talk/%s.wav\ttalk\t%.4f\n", $1, $4 / 16000 }' "$work/talk.tsv"
  for set in "${sets[@]}"; do
    [ "$set" = talk ] && continue
    awk -F'\t' -v set="$set" '{ printf "recordings/%s/%s.wav\t%s\t%.4f\n", set, $1, set, $2 / 16000 }' "$work/$set-samples.tsv"
  done
} > "$work/negatives.tsv"
corpus_digest=$(cd "$work" && cut -f1 positives.tsv negatives.tsv | xargs cat | sha256sum | cut -c1-16)

# --- Packages ---------------------------------------------------------------------------------
# packages/PACK/WORD/zN/: config.cfg, package/, package.gram, decoys.txt (the
# words the package hears in the magic word's place instead of it, as the
# inspector names them: its variants, and at fuzzy 6 and 7 the variants the
# command file does not know, "not expected").
for p in "${packs[@]}"; do
  while read -r word; do
    for z in "${fuzzy_values[@]}"; do
      dir=$work/packages/$p/$word/z$z
      mkdir -p "$dir"
      { printf '__MAGIC WORD:\n%s\n' "${word,,}"; cat "$wake_dir/home-commands.cfg"; } > "$dir/config.cfg"
      "$compiler" -d "${pack_dir_of[$p]}" -c "$dir/config.cfg" -s "$dir/package" -z "$z" -g "$dir/package.gram" \
        > "$dir/compile.log" 2>&1 || die "$word at -z $z did not compile with ${pack_dir_of[$p]} (see $dir/compile.log)"
      decoys_of "$dir/package" > "$dir/decoys.txt"
    done
  done < "$work/words-$p.txt"
done

# --- The listener -------------------------------------------------------------------------------
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')
listen_started=$(date +%s)
# The peer runs beside the listener (the machine has two cores).
mkdir -p "$work/peer"
run_peer &
peer_job=$!

# Each magic word's packages, the fuzzy values in order (lib/listening.sh).
listeners=()
for p in "${packs[@]}"; do
  while read -r word; do
    # shellcheck disable=SC2046  # one process id a word
    while [ "$(jobs -pr | grep -cvx "$peer_job")" -ge "$jobs" ]; do wait -n $(jobs -pr | grep -vx "$peer_job") || true; done
    say "listener: $p $word, -z 0 to 7"
    listen_word "$p" "$word" &
    listeners+=($!)
  done < "$work/words-$p.txt"
done
wait "${listeners[@]}" || true
failures=$(cat "$work"/packages/*/*/z*/failed 2>/dev/null || true)
[ -z "$failures" ] || die "$failures"
say "listener: the shortcut checked on ${words[0]} at -z $default_fuzzy"
check_nesting pack "${words[0]}" "$default_fuzzy" > "$work/nesting-check.tsv"
listen_seconds=$(( $(date +%s) - listen_started ))

wait "$peer_job" || die "the peer's sweep failed"
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# --- Scores and report --------------------------------------------------------------------------
for p in "${packs[@]}"; do
  while read -r word; do
    for z in "${fuzzy_values[@]}"; do
      dir=$work/packages/$p/$word/z$z
      awk -F'\t' -v pack="$p" -v word="$word" -v z="$z" -v misses="$dir/misses.tsv" -f "$wake_dir/lib/tally.awk" \
        <(awk -F'\t' -v w="$word" '$2 == w' "$work/positives.tsv") "$work/negatives.tsv" "$dir/heard.txt" "$dir/results.tsv"
    done
  done < "$work/words-$p.txt"
done > "$work/listener-scores.tsv"
tally_peer > "$work/peer-scores.tsv"
run_seconds=$(( $(date +%s) - run_started ))
say "writing $results"
mkdir -p "$(dirname "$results")"
write_results > "$results"
say "done in $run_seconds s: $results"
