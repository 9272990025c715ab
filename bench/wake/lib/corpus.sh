# shellcheck shell=bash disable=SC2154
# The wake benchmark's recordings: the magic words spoken by two synthesisers
# in many voices, everyday talk, and the real recordings, all as 16 kHz mono
# 16-bit WAV with 0.2 s of silence after the recording's own end.
# The same inputs give the same bytes on every run. Sourced by
# bench/wake/run.sh, which sets $work, $wake_dir, $listen_dir and the voice
# lists; the level, noise and mixing helpers come from bench/listen/lib/corpus.sh.

# Every recording ends in this much digital silence (samples at 16 kHz): the
# peer reports a keyword only 10 frames (its -kws_delay) after the keyword's
# end, so without it a magic word at a file's very end could never be
# reported. The figures per hour count each recording's own length, without it.
tail_samples=3200

# The voices: espeak-ng's English accents, each plain and in four variants,
# and flite's voices.
espeak_voices=""
for accent in en-us en-gb en-gb-scotland en-gb-x-rp en-gb-x-gbclan en-gb-x-gbcwmd en-029 en-us-nyc; do
  for variant in "" +f2 +m3 +f4 +m7; do espeak_voices+=" espeak:$accent$variant"; done
done
flite_voices="flite:kal flite:kal16 flite:awb flite:rms flite:slt"
# The magic words the English pack has always offered.
first_magic_words="COMPUTER JARVIS JASPER ASSISTANT"
# Each magic word is heard as synthesised, then with white noise at 20 and 10
# dB SNR.
conditions=(clean 20db 10db)
declare -A snr_of=([20db]=20 [10db]=10)

# "VOICE<TAB>SPEED" lines: every voice of VOICES ("espeak:VOICE" or
# "flite:VOICE", blank-separated) at every speed of SPEEDS (words a minute).
voice_speeds() {
  local voices=$1 speeds=$2 voice speed
  for voice in $voices; do
    for speed in $speeds; do printf '%s\t%s\n' "$voice" "$speed"; done
  done
}

# "VOICE<TAB>SPEED" lines: each voice of VOICES once, the speeds of SPEEDS taken
# in turn.
voices_in_turn() {
  local voices=$1 speeds=$2
  awk -v voices="$voices" -v speeds="$speeds" 'BEGIN {
    nv = split(voices, voice, " "); ns = split(speeds, speed, " ")
    for (i = 1; i <= nv; ++i) printf "%s\t%s\n", voice[i], speed[(i - 1) % ns + 1] }'
}

# A synthesiser writes exact zeros between and around its words, which no
# microphone gives, and on which the peer hears nothing at all (its features
# break on them; its -dither does not mend it): every synthesised recording
# gets white noise of this peak (full scale 1), about -80 dBFS, over its whole
# length, as the least bit of a converter would.
noise_floor=0.0001

# Speaks TEXT with VOICE ("espeak:NAME" or "flite:NAME") at SPEED words a
# minute into OUT: 16 kHz mono 16-bit, resampled without dither, the
# synthesiser's own silence kept, then $tail_samples of silence, the noise
# floor over it all.
# flite has no rate in words a minute: its durations are stretched by 160 /
# SPEED, 160 being the pace of both synthesisers' defaults. An OUT made by an
# earlier run is kept: its name says what it holds, and run.sh empties the
# recordings when a tool's version changes. OUT is written under another name
# first, so that a run stopped halfway leaves no short file behind.
speak() {
  local voice=$1 speed=$2 text=$3 out=$4
  [ -s "$out" ] && return
  case "$voice" in
    espeak:*) espeak-ng -v "${voice#espeak:}" -s "$speed" --stdout "$text" ;;
    flite:*) flite -voice "${voice#flite:}" --setf duration_stretch="$(awk -v s="$speed" 'BEGIN { printf "%.3f", 160 / s }')" \
               -t "$text" -o /dev/stdout ;;
    *) die "unknown voice $voice" ;;
  esac | sox -R -D -V1 -t wav - -c 1 -b 16 -e signed-integer -t wav "$out.speech" rate 16000 pad 0 "${tail_samples}s" ||
    die "the synthesiser or sox failed on: $voice $speed \"$text\""
  sox -R "$out.speech" -p synth whitenoise vol "$noise_floor" |
    sox -R -D -m -v 1 "$out.speech" -v 1 -t sox - -b 16 -e signed-integer -t wav "$out.part" ||
    die "sox could not add the noise floor to $out"
  rm "$out.speech"
  mv "$out.part" "$out"
}

# The recordings of the magic word WORD (lower case) in DIR/clean, one for each
# "VOICE<TAB>SPEED" line of VOICE_SPEEDS; writes DIR/renditions.tsv
# ("NAME<TAB>VOICE<TAB>SPEED").
speak_magic_word() {
  local word=$1 voice_speeds=$2 dir=$3 voice speed name
  mkdir -p "$dir/clean"
  while IFS=$'\t' read -r voice speed; do
    name="${voice/:/-}-$speed"; name=${name//+/-}
    speak "$voice" "$speed" "$word" "$dir/clean/$name.wav"
    printf '%s\t%s\t%s\n' "$name" "$voice" "$speed"
  done <<< "$voice_speeds" > "$dir/renditions.tsv"
}

# Everyday talk into DIR/NAME.wav: the sentences of SENTENCES in order, voices
# of VOICES (blank-separated) and speeds of SPEEDS taken in turn (the voice
# changing with every sentence, the speed with every round of the voices),
# until the recordings' own lengths add up to SECONDS. NAME is "t" and the
# start of a digest of voice, speed and text, so that a recording is kept for
# as long as what it says. Prints "NAME<TAB>VOICE<TAB>SPEED<TAB>OWN
# SAMPLES<TAB>TEXT" for each.
speak_talk() {
  local sentences=$1 voices=$2 speeds=$3 seconds=$4 dir=$5
  local -a voice speed
  local i=0 total=0 name samples text
  read -r -a voice <<< "$voices"
  read -r -a speed <<< "$speeds"
  mkdir -p "$dir"
  while IFS= read -r text && [ "$total" -lt $((seconds * 16000)) ]; do
    local v=${voice[i % ${#voice[@]}]} s=${speed[(i / ${#voice[@]}) % ${#speed[@]}]}
    name=t$(printf '%s\t%s\t%s' "$v" "$s" "$text" | sha256sum | cut -c1-16)
    speak "$v" "$s" "$text" "$dir/$name.wav"
    samples=$(( $(soxi -s "$dir/$name.wav") - tail_samples ))
    printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$v" "$s" "$samples" "$text"
    total=$((total + samples)); i=$((i + 1))
  done < "$sentences"
  [ "$total" -ge $((seconds * 16000)) ] ||
    die "the talk's sentences ran out after $((total / 16000)) s of the $seconds s asked for"
}

# The speech recordings of Debian's pocketsphinx-testdata, none of which holds
# a magic word: "NAME<TAB>FILE" lines. numbers.raw and something.raw are taken
# too: without transcripts they were no use to the listening benchmark, but
# only what they do not hold matters here (a few numbers; "go somewhere and
# do something").
testdata_sources() {
  local data=/usr/share/pocketsphinx/test/data f name
  for f in "$data"/cards/*.wav "$data"/librivox/*.wav "$data"/goforward.raw "$data"/numbers.raw \
           "$data"/something.raw "$data"/tidigits/dhd.2934z.raw; do
    [ -r "$f" ] || die "no recording $f (pocketsphinx-testdata)"
    name=${f#"$data"/}; name=${name%.*}; name=${name//[\/.]/-}
    printf '%s\t%s\n' "$name" "$f"
  done
}

# The Free Spoken Digit Dataset in FOLDER ({digit}_{speaker}_{index}.wav):
# every recording, or with INDICES those of index below it. "NAME<TAB>FILE".
fsdd_sources() {
  local folder=$1 indices=$2
  find "$folder" -maxdepth 1 -name '[0-9]_*_*.wav' -printf '%f\n' | sort |
    awk -F'[_.]' -v indices="$indices" -v folder="$folder" 'indices == "" || $3 < indices + 0 {
      printf "fsdd-%s\t%s/%s\n", substr($0, 1, length($0) - 4), folder, $0 }'
}

# Each recording of SOURCES ("NAME<TAB>FILE") into DIR/NAME.wav: 16 kHz mono
# 16-bit without dither (a .raw file read as 16 kHz 16-bit little-endian mono),
# then $tail_samples of digital silence, kept from an earlier run. Prints
# "NAME<TAB>OWN SAMPLES".
convert_with_tail() {
  local sources=$1 dir=$2 name file input
  mkdir -p "$dir"
  while IFS=$'\t' read -r name file; do
    input=("$file")
    case "$file" in *.raw) input=(-t raw -r 16000 -e signed-integer -b 16 -c 1 -L "$file") ;; esac
    if [ ! -s "$dir/$name.wav" ]; then
      sox -R -D "${input[@]}" -c 1 -b 16 -e signed-integer -t wav "$dir/$name.wav.part" rate 16000 pad 0 "${tail_samples}s" ||
        die "sox cannot convert $file"
      mv "$dir/$name.wav.part" "$dir/$name.wav"
    fi
    printf '%s\t%s\n' "$name" "$(( $(soxi -s "$dir/$name.wav") - tail_samples ))"
  done < "$sources"
}

# The 50 voices and speeds of a magic word: each espeak-ng voice once, at 130
# and 175 words a minute in turn, and each flite voice at 130 and 190.
magic_voice_speeds() {
  voices_in_turn "$espeak_voices" "130 175"
  voice_speeds "$flite_voices" "130 190"
}

# Empties the recordings folder DIR when the tools that made its recordings
# (or how they were made) have changed since; recordings are kept otherwise.
keep_recordings_of_same_tools() {
  local dir=$1 made_by
  made_by="espeak-ng $(package_version espeak-ng), flite $(package_version flite), sox $(package_version sox), tail $tail_samples samples, noise floor $noise_floor"
  if [ "$(cat "$dir/made-by.txt" 2>/dev/null)" != "$made_by" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "$made_by" > "$dir/made-by.txt"
  fi
  recordings_made_by=$made_by
}

# The noise the magic words' noisy copies share, DIR/noise.wav (made once):
# its file, RMS and peak in $noise_file, $noise_rms and $noise_peak.
prepare_noise() {
  noise_file=$1/noise.wav
  [ -s "$noise_file" ] || make_noise "$noise_file" 60
  noise_rms=$(rms_of "$noise_file")
  noise_peak=$(peak_of "$noise_file")
}

# The recordings of WORD (upper case) into DIR: one in DIR/clean for each
# "VOICE<TAB>SPEED" line of VOICE_SPEEDS, DIR/renditions.tsv and
# DIR/levels.tsv, and a copy in each noisy condition's folder with its own
# stretch of the noise (made again only when one is missing: they depend on
# the recordings alone). Needs prepare_noise first.
make_magic_recordings() {
  local word=$1 voice_speeds=$2 dir=$3 condition
  speak_magic_word "${word,,}" "$voice_speeds" "$dir"
  speech_levels "$dir/renditions.tsv" "$dir/clean" > "$dir/levels.tsv"
  if ! for condition in "${conditions[@]}"; do
         cut -f1 "$dir/levels.tsv" | awk -v d="$dir/$condition" '{ print d "/" $1 ".wav" }'
       done | xargs ls > /dev/null 2>&1; then
    rm -rf "$dir/noise"
    cut_noise "$dir/levels.tsv" "$noise_file" "$dir/noise"
    for condition in "${conditions[@]}"; do
      [ "$condition" = clean ] && continue
      mix_noise "$dir/clean" "$dir/noise" "$dir/levels.tsv" "$noise_rms" "$noise_peak" "${snr_of[$condition]}" "$dir/$condition"
    done
  fi
}

# The words PACKAGE hears in its magic word's place instead of it, one a line
# in byte order, as the inspector ($inspector) names them: the variants, and
# at fuzzy 6 and 7 the variants the command file does not know ("not
# expected").
decoys_of() {
  "$inspector" sentences "$1" --limit 100000000 |
    sed -n -E 's/^([A-Z]+)  +(magic word variant|not expected)$/\1/p' | sort
}

# The magic words PACK offers, upper case, one a line: the compiler's
# ($compiler) listing of what the pack allows (-u, written to LISTING) names
# them under [__MAGIC_WORD:].
magic_words_of() {
  local pack=$1 listing=$2
  "$compiler" -d "$pack" -u "$listing" > /dev/null 2>&1 || die "the compiler cannot list what $pack allows"
  sed -n '/^\[__MAGIC_WORD:\]$/,/^\[/p' "$listing" | sed '1d; /^\[/d' | tr -d '\r' | grep .
}
