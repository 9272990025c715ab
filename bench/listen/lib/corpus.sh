# shellcheck shell=bash disable=SC2154
# The listening benchmark's inputs: the configuration's sentences, the peer's
# JSGF grammar, the texts to speak and the recordings (espeak-ng, then sox:
# 16 kHz mono 16-bit, white noise mixed in at a set signal-to-noise ratio).
# Everything is made again from the same inputs with the same bytes. Sourced
# by bench/listen/run.sh, which sets $listen_dir, $pack_source and $work.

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
# sentences of SENTENCES_FILE (at most SENTENCE_COUNT) that are no command.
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
    grep -v '^[[:space:]]*\(#\|$\)' "$sentences_file" | head -n "$sentence_count" |
      awk '{ printf "e%02d\teveryday\t%s\tnothing\n", NR, $0 }'
  }
}

# "NAME<TAB>KIND<TAB>WORDS<TAB>EXPECTED<TAB>VOICE<TAB>SPEED" for each
# recording: commands and magic words in every voice at every speed, the
# everyday sentences once each, voices and speeds taken in turn.
renditions() {
  local texts=$1 voices=$2 speeds=$3
  awk -F'\t' -v voices="$voices" -v speeds="$speeds" '
    BEGIN { OFS = "\t"; nv = split(voices, voice, " "); ns = split(speeds, speed, " ") }
    function out(v, s,    name) {
      name = $1 "_" voice[v] "_" speed[s]; gsub(/\+/, "-", name)
      print name, $2, $3, $4, voice[v], speed[s]
    }
    $2 == "everyday" { k = everyday++; out(k % nv + 1, int(k / nv) % ns + 1); next }
    { for (v = 1; v <= nv; ++v) for (s = 1; s <= ns; ++s) out(v, s) }' "$texts"
}

# The white noise the recordings share: SECONDS seconds, the same bytes on
# every run (sox -R seeds its generator with a fixed number).
make_noise() {
  sox -R -n -r 16000 -c 1 -b 16 -e signed-integer "$1" synth "$2" whitenoise vol 0.5
}

rms_of() { sox "$1" -n stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'; }

# Speaks each rendition into DIR/NAME.wav: 16 kHz mono 16-bit, the
# synthesiser's leading and trailing silence cut off, peaks at -6 dBFS, then
# PAD samples of digital silence before and after (the noise fills them).
# Appends "NAME<TAB>SAMPLES<TAB>RMS" of the speech alone to DIR/levels.tsv.
synthesize() {
  local list=$1 dir=$2 pad=$3 name words voice speed
  mkdir -p "$dir"
  : > "$dir/levels.tsv"
  while IFS=$'\t' read -r name _ words _ voice speed; do
    # sox's stat passes the audio on unchanged: it measures the speech
    # before the padding.
    espeak-ng -v "$voice" -s "$speed" --stdout "$words" |
      sox -R -t wav - -c 1 -b 16 -e signed-integer "$dir/$name.wav" \
        silence 1 0.01 0.1% reverse silence 1 0.01 0.1% reverse norm -6 rate 16000 \
        stat pad "${pad}s" "${pad}s" 2> "$dir/$name.stat" ||
      die "espeak-ng or sox failed on: $voice $speed \"$words\""
    awk -v name="$name" '/^Samples read:/ { samples = $3 } /^RMS +amplitude:/ { rms = $3 }
      END { if (samples == 0 || rms == 0) exit 1; print name "\t" samples "\t" rms }' "$dir/$name.stat" \
      >> "$dir/levels.tsv" || die "espeak-ng said nothing for: $voice $speed \"$words\""
    rm "$dir/$name.stat"
  done < "$list"
}

# Cuts from NOISE one stretch for each recording of CLEAN_DIR (as long as
# the padded recording, each from its own offset, so that no two share the
# same noise) into OUT_DIR, the same stretch for every noise level.
cut_noise() {
  local clean_dir=$1 noise=$2 pad=$3 out_dir=$4 noise_samples index=0 name samples length
  noise_samples=$(soxi -s "$noise")
  mkdir -p "$out_dir"
  while IFS=$'\t' read -r name samples _; do
    length=$((samples + 2 * pad))
    [ "$length" -lt "$noise_samples" ] || die "$name is longer than the noise"
    sox -R "$noise" "$out_dir/$name.wav" trim "$(( (index * 7919) % (noise_samples - length) ))s" "${length}s" ||
      die "sox could not cut the noise for $name"
    index=$((index + 1))
  done < "$clean_dir/levels.tsv"
}

# Mixes each padded recording of CLEAN_DIR with its stretch of NOISE_DIR at
# SNR dB (the speech's RMS over the utterance against the noise's RMS) into
# OUT_DIR.
mix_noise() {
  local clean_dir=$1 noise_dir=$2 noise_rms=$3 snr=$4 out_dir=$5 name gain
  mkdir -p "$out_dir"
  awk -F'\t' -v n="$noise_rms" -v snr="$snr" '{ printf "%s\t%.6f\n", $1, $3 / 10 ^ (snr / 20) / n }' \
    "$clean_dir/levels.tsv" |
    while IFS=$'\t' read -r name gain; do
      sox -R -m -v 1 "$clean_dir/$name.wav" -v "$gain" "$noise_dir/$name.wav" \
        -b 16 -e signed-integer "$out_dir/$name.wav" || die "sox could not mix $name"
    done
}

# Checks the recordings of DIR the way the peer reads them (-adchdr 44: the
# samples right after a 44-byte header) and prints the longest run of zero
# samples; dies on another header or on digital silence of 1 ms or more,
# which would trip the peer's search.
check_recordings() {
  local dir=$1 file longest
  for file in "$dir"/*.wav; do
    [ "$(head -c 40 "$file" | tail -c 4)" = data ] || die "$file has no 44-byte WAV header"
  done
  longest=$(for file in "$dir"/*.wav; do tail -c +45 "$file"; done | od -An -v -td2 -w2 |
    awk '$1 == 0 { if (++run > longest) longest = run; next } { run = 0 } END { print longest + 0 }')
  [ "$longest" -lt 16 ] || die "$dir has $longest zero samples in a row: digital silence"
  echo "$longest"
}
