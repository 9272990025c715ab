# shellcheck shell=bash disable=SC2154
# The listening benchmark's inputs: the configuration's sentences, the peer's
# JSGF grammars, the texts to speak and the recordings (espeak-ng, then sox:
# 16 kHz mono 16-bit), their speech levels and the noisy copies (white noise
# mixed in at a set signal-to-noise ratio). Everything is made again from the
# same inputs with the same bytes. Sourced by bench/listen/run.sh, which sets
# $listen_dir, $pack_source and $work.

# "MEANING<TAB>PATTERN" for each magic word ("magic word") and each command
# ("command N") of CONFIG, upper case, an extension key written <KEY>.
sentence_table() {
  local cfg=$1
  config_entries "$cfg" | awk -F'\t' -v keys="$pack_source/extensions.txt" '
    BEGIN {
      while ((getline line < keys) > 0) {
        sub(/\r$/, "", line)
        if (line ~ /^[ \t]*(#|$)/) continue
        split(line, k, /[ \t]+/); is_key[toupper(k[1])] = 1
      }
    }
    $1 == "__MAGIC WORD:" { magic[++magic_count] = "magic word\t" toupper($2); next }
    $1 ~ /^__COMMAND[0-9]+:$/ {
      number = $1; gsub(/[^0-9]/, "", number)
      n = split(toupper($2), w, /[ \t]+/); pattern = ""
      for (i = 1; i <= n; ++i) pattern = pattern (i > 1 ? " " : "") (w[i] in is_key ? "<" w[i] ">" : w[i])
      command[++command_count] = "command " (number + 0) "\t" pattern
    }
    END {
      for (i = 1; i <= magic_count; ++i) print magic[i]
      for (i = 1; i <= command_count; ++i) print command[i]
    }'
}

# The sentences of TABLE as a JSGF grammar: one public rule with every magic
# word and command as alternatives, each extension key a rule of its own
# made of the body of its rule file.
write_jsgf() {
  local table=$1 out=$2 key
  {
    echo '#JSGF V1.0;'
    echo 'grammar commands;'
    for key in $(cut -f2 "$table" | grep -o '<[^>]*>' | tr -d '<>' | sort -u); do
      printf '<%s> = %s;\n' "${key,,}" "$(sed -n '/^@END/q;/^[[:space:]]*#/d;/^[[:space:]]*$/d;p' \
        "$pack_source/extensions/$key.txt" | tr '[:upper:]' '[:lower:]' | paste -sd' ')"
    done
    printf 'public <sentence> = %s;\n' "$(cut -f2 "$table" | tr '[:upper:]' '[:lower:]' | paste -sd'|' | sed 's/|/ | /g')"
  } > "$out"
}

# "ID<TAB>KIND<TAB>WORDS<TAB>EXPECTED" for everything spoken: each magic word,
# each command, a command with an extension NUMBERS_EACH times with numbers
# from a fixed pool (spelled the way the number rule says them), then the
# sentences of SENTENCES_FILE (at most SENTENCE_COUNT) that are no command
# (kind "other").
corpus_texts() {
  local table=$1 numbers_each=$2 sentences_file=$3 sentence_count=$4
  {
    awk -F'\t' -v each="$numbers_each" -f "$listen_dir/lib/numbers.awk" -f <(cat <<'AWK'
      BEGIN { OFS = "\t"; pool_size = split("25 100 7 342 60 13 999 0 81 450 19 70 5 218 36 64 800 11", pool, " ") }
      $1 == "magic word" { print sprintf("m%02d", ++magic), "magic", tolower($2), $1; next }
      {
        n = $1; sub(/^command /, "", n)
        if ($2 !~ /</) { print sprintf("c%02d", n), "command", tolower($2), $1; next }
        for (j = 1; j <= each; ++j) {
          number = pool[slot++ % pool_size + 1]
          text = tolower($2); gsub(/<[^>]*>/, spell(number), text)
          print sprintf("c%02d-%d", n, j), "command", text, $1 ", value " number
        }
      }
AWK
    ) "$table"
    grep -v '^[[:space:]]*\(#\|$\)' "$sentences_file" |
      awk -v count="$sentence_count" 'NR <= count { printf "e%02d\tother\t%s\tnothing\n", NR, $0 }'
  }
}

# "NAME<TAB>KIND<TAB>WORDS<TAB>EXPECTED<TAB>VOICE<TAB>SPEED" for each
# recording: commands and magic words in every voice at every speed, the
# sentences that are no command once each, voices and speeds taken in turn.
renditions() {
  local texts=$1 voices=$2 speeds=$3
  awk -F'\t' -v voices="$voices" -v speeds="$speeds" '
    BEGIN { OFS = "\t"; nv = split(voices, voice, " "); ns = split(speeds, speed, " ") }
    function out(v, s,    name) {
      name = $1 "_" voice[v] "_" speed[s]; gsub(/\+/, "-", name)
      print name, $2, $3, $4, voice[v], speed[s]
    }
    $2 == "other" { k = other++; out(k % nv + 1, int(k / nv) % ns + 1); next }
    { for (v = 1; v <= nv; ++v) for (s = 1; s <= ns; ++s) out(v, s) }' "$texts"
}

# The white noise the recordings share: SECONDS seconds, the same bytes on
# every run (sox -R seeds its generator with a fixed number).
make_noise() {
  sox -R -n -r 16000 -c 1 -b 16 -e signed-integer "$1" synth "$2" whitenoise vol 0.5
}

rms_of() { sox "$1" -n stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'; }
# The largest magnitude of a sample, full scale 1.
peak_of() {
  sox "$1" -n stat 2>&1 | awk '/^(Max|Min)imum amplitude/ { if ($3 > p) p = $3; if (-$3 > p) p = -$3 } END { print p + 0 }'
}


# The package's own grammar for the peer: the compiler's grammar text GRAM
# as the JSGF grammar JSGF, and DICT: the English dictionary with the words
# of the pack's own dictionary (the stabilizer words) added, lower case. The
# peer's own JSGF reader then turns JSGF into a finite-state grammar (FSG),
# whose sentences must be those the inspector lists for PACKAGE_SENTENCES
# ("SENTENCE<TAB>WHAT" lines), no more and no fewer.
write_package_grammar() {
  local gram=$1 jsgf=$2 dict=$3 package_sentences=$4 dir
  dir=$(dirname "$jsgf")
  python3_debian "$listen_dir/lib/package_grammar.py" jsgf "$gram" > "$jsgf" ||
    die "the package's grammar text $gram did not turn into JSGF"
  { cat "$dictionary"
    awk 'FNR == NR { if ($1 !~ /^;/) { w = $1; sub(/\(.*/, "", w); known[w] = 1 }; next }
         /^[ \t]*(#|$)/ { next }
         { w = tolower($1); if (w in known) next; $1 = w; print }' "$dictionary" "$pack_source/dictionary.txt"
  } > "$dict"
  sphinx_jsgf2fsg -jsgf "$jsgf" -fsg "$dir/package.fsg" > "$dir/package-fsg.log" 2>&1 ||
    die "sphinx_jsgf2fsg cannot read $jsgf (see $dir/package-fsg.log)"
  python3_debian "$listen_dir/lib/package_grammar.py" sentences "$dir/package.fsg" > "$dir/package-fsg-sentences.txt" ||
    die "the sentences of $dir/package.fsg cannot be listed"
  cut -f1 "$package_sentences" | sort | diff - "$dir/package-fsg-sentences.txt" > "$dir/package-grammar-differences.txt" ||
    die "the peer's package grammar and the package hold different sentences (see $dir/package-grammar-differences.txt)"
}

# Debian's Python 3, whatever else stands first on PATH.
python3_debian() { /usr/bin/python3 "$@"; }

# Speaks each rendition into DIR/NAME.wav as espeak-ng writes it: its own
# silence before, between and after the words, at its own level; only
# resampled to 16 kHz mono 16-bit, without dither, so that its digital
# silence stays exact zeros.
synthesize() {
  local list=$1 dir=$2 name words voice speed
  mkdir -p "$dir"
  while IFS=$'\t' read -r name _ words _ voice speed; do
    espeak-ng -v "$voice" -s "$speed" --stdout "$words" |
      sox -R -D -t wav - -c 1 -b 16 -e signed-integer "$dir/$name.wav" rate 16000 ||
      die "espeak-ng or sox failed on: $voice $speed \"$words\""
  done < "$list"
}

# Writes each recording of SOURCES ("NAME<TAB>FILE" lines) into DIR/NAME.wav
# as 16 kHz mono 16-bit WAV without dither: a 16 kHz 16-bit source sample for
# sample, another rate resampled. A FILE ending in .raw holds 16 kHz 16-bit
# little-endian mono samples without a header.
convert_recordings() {
  local sources=$1 dir=$2 name file input
  mkdir -p "$dir"
  while IFS=$'\t' read -r name file; do
    [ -r "$file" ] || die "no recording $file"
    input=("$file")
    case "$file" in *.raw) input=(-t raw -r 16000 -e signed-integer -b 16 -c 1 -L "$file") ;; esac
    sox -R -D "${input[@]}" -c 1 -b 16 -e signed-integer "$dir/$name.wav" rate 16000 ||
      die "sox cannot convert $file"
  done < "$sources"
}

# "NAME<TAB>SAMPLES<TAB>RMS<TAB>PEAK" for each recording DIR/NAME.wav of LIST
# (NAME first on each line): its length, and the RMS and peak of its speech,
# from the first to the last 10 ms above -60 dBFS (sox's silence effect at
# 0.1 %), so that the silence around the words does not lower the level.
speech_levels() {
  local list=$1 dir=$2 name
  cut -f1 "$list" | while read -r name; do
    sox "$dir/$name.wav" -n stat silence 1 0.01 0.1% reverse silence 1 0.01 0.1% reverse stat 2>&1 |
      awk -v name="$name" '/^Samples read:/ { ++part } part == 1 && /^Samples read:/ { samples = $3 }
        part == 1 && /^(Max|Min)imum amplitude:/ { if ($3 > peak) peak = $3; if (-$3 > peak) peak = -$3 }
        part == 2 && /^RMS +amplitude:/ { rms = $3 }
        END { if (samples == 0 || rms == 0) exit 1; print name "\t" samples "\t" rms "\t" peak }' ||
      die "no speech in $dir/$name.wav"
  done
}

# Cuts from NOISE one stretch for each recording of LEVELS (as long as the
# recording, each from its own offset, so that no two share the same noise)
# into OUT_DIR, the same stretch for every noise level.
cut_noise() {
  local levels=$1 noise=$2 out_dir=$3 noise_samples index=0 name samples
  noise_samples=$(soxi -s "$noise")
  mkdir -p "$out_dir"
  while IFS=$'\t' read -r name samples _; do
    [ "$samples" -lt "$noise_samples" ] || die "$name is longer than the noise"
    sox -R "$noise" "$out_dir/$name.wav" trim "$(( (index * 7919) % (noise_samples - samples) ))s" "${samples}s" ||
      die "sox could not cut the noise for $name"
    index=$((index + 1))
  done < "$levels"
}

# Mixes each recording of CLEAN_DIR with its stretch of NOISE_DIR at SNR dB
# (the speech's RMS from LEVELS against the noise's RMS, NOISE_RMS) into
# OUT_DIR. Where the speech's peak and the noise's (at most NOISE_PEAK) would
# pass full scale, both are lowered together, so that nothing clips.
mix_noise() {
  local clean_dir=$1 noise_dir=$2 levels=$3 noise_rms=$4 noise_peak=$5 snr=$6 out_dir=$7 name speech_gain noise_gain
  mkdir -p "$out_dir"
  awk -F'\t' -v n="$noise_rms" -v np="$noise_peak" -v snr="$snr" '{
      g = $3 / 10 ^ (snr / 20) / n; s = 0.999 / ($4 + g * np); if (s > 1) s = 1
      printf "%s\t%.6f\t%.6f\n", $1, s, g * s }' "$levels" |
    while IFS=$'\t' read -r name speech_gain noise_gain; do
      sox -R -m -v "$speech_gain" "$clean_dir/$name.wav" -v "$noise_gain" "$noise_dir/$name.wav" \
        -b 16 -e signed-integer "$out_dir/$name.wav" || die "sox could not mix $name"
    done
}
