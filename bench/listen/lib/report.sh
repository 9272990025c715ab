# shellcheck shell=bash disable=SC2154
# The listening benchmark's markdown: what was run and on what, then for each
# set of recordings the three recognizers side by side in each condition,
# their most common confusions, their speed and memory, and the targets.
# Sourced by bench/listen/run.sh, which sets the variables used here.

# Field N (1-based, after the condition) of CONDITION's line of a scores file.
score_of() { awk -F'\t' -v c="$2" -v n="$3" '$1 == c { print $(n + 1) }' "$1"; }
# Field N of SET/NAME.time: wall seconds, peak RSS KiB, user and system seconds.
time_of() { cut -f"$3" "$work/$1/$2.time"; }
percent() { awk -v k="$1" -v n="$2" 'BEGIN { if (n + 0 == 0) print "–"; else printf "%.1f %% (%d/%d)", 100 * k / n, k, n }'; }
# A real-time factor: seconds over audio seconds, three decimals.
rtf() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "n/a"; else printf "%.3f", a / b }'; }
shown() { sed "s|$root/||g; s|$work/|build/listen-bench/|g"; }
# A command line of one set's run, its set's folder written SET.
any_set() { sed "s|$work/[a-z]*/|$work/SET/|g" | shown; }

recognizer_name() {
  case "$1" in
    listener) echo "listener" ;;
    ps-sentences) echo "pocketsphinx, sentences" ;;
    ps-package) echo "pocketsphinx, package grammar" ;;
  esac
}
condition_name() {  # condition_name SET CONDITION
  case "$2" in
    clean) [ "$1" = synth ] && echo "as synthesised" || echo "as recorded" ;;
    all) echo "all conditions" ;;
    *) echo "${snr_of[$2]} dB" ;;
  esac
}
set_name() {
  case "$1" in
    synth) echo "Synthesised speech" ;;
    testdata) echo "pocketsphinx-testdata" ;;
    fsdd) echo "Free Spoken Digit Dataset" ;;
  esac
}
set_title() {
  case "$1" in
    synth) set_name "$1" ;;
    *) echo "Real voices: $(set_name "$1")" ;;
  esac
}
# Sentence-accuracy points of WHO over OTHER in CONDITION of SET, one decimal.
points() {  # points SET CONDITION WHO OTHER
  awk -v a="$(score_of "$work/$1/scores-$3.tsv" "$2" 2)" -v b="$(score_of "$work/$1/scores-$4.tsv" "$2" 2)" \
    -v n="$(score_of "$work/$1/scores-$3.tsv" "$2" 1)" 'BEGIN { printf "%+.1f", n ? 100 * (a - b) / n : 0 }'
}
sentence_percent() {  # sentence_percent SET CONDITION WHO: sentence accuracy in percent
  awk -v a="$(score_of "$work/$1/scores-$3.tsv" "$2" 2)" -v n="$(score_of "$work/$1/scores-$3.tsv" "$2" 1)" \
    'BEGIN { printf "%.1f", n ? 100 * a / n : 0 }'
}
has_values() { grep -q '<' "$work/$1/sentences.tsv"; }
has_other() { awk -F'\t' '$3 == "other" { found = 1 } END { exit !found }' "$work/$1/reference.tsv"; }

# The pocketsphinx settings its log shows with another value than the
# program's default (those of the command line and of the model's feat.params).
pocketsphinx_settings() {
  awk -F'\t+' '/^-[a-z_]+\t/ {
      if (NF == 2 && $2 != "") print "| `" $1 "` | | `" $2 "` |"
      else if (NF == 3 && $2 != $3 && !($2 ~ /^[-+0-9.e]+$/ && $2 + 0 == $3 + 0))
        print "| `" $1 "` | `" $2 "` | `" $3 "` |"
    }' "$1" | awk '!seen[$0]++' | shown
}

condition_table() {  # condition_table SET CONDITION
  local set=$1 c=$2 who row label k n
  local rows=("sentence accuracy:2:1" "command accuracy:3:1")
  has_values "$set" && rows+=("command and its value:4:1")
  has_other "$set" && rows+=("false accepts (other speech):6:5")
  printf '| %s |' "$(condition_name "$set" "$c")"
  for who in "${recognizers[@]}"; do printf ' %s |' "$(recognizer_name "$who")"; done
  echo; echo "|---|---|---|---|"
  for row in "${rows[@]}"; do
    IFS=: read -r label k n <<< "$row"
    printf '| %s |' "$label"
    for who in "${recognizers[@]}"; do
      printf ' %s |' "$(percent "$(score_of "$work/$set/scores-$who.tsv" "$c" "$k")" "$(score_of "$work/$set/scores-$who.tsv" "$c" "$n")")"
    done
    echo
  done
  printf '| search ended outside a sentence (heard nothing) |'
  for who in "${recognizers[@]}"; do
    printf ' %s |' "$(score_of "$work/$set/scores-$who.tsv" "$c" 10)"
  done
  echo
  printf '| decode time / audio time |'
  for who in "${recognizers[@]}"; do
    printf ' %s |' "$(rtf "$(score_of "$work/$set/scores-$who.tsv" "$c" 8)" "$(score_of "$work/$set/scores-$who.tsv" "$c" 7)")"
  done
  echo
  printf '| sentence accuracy, listener − pocketsphinx | | %s points | %s points |\n' \
    "$(points "$set" "$c" listener ps-sentences)" "$(points "$set" "$c" listener ps-package)"
}

# The most common sentence errors of each recognizer: spoken → heard, with
# their count in each condition.
confusions_table() {  # confusions_table SET
  local set=$1 who c errors=""
  for who in "${recognizers[@]}"; do errors+=$(confusion_rows "$set" "$who"); done
  if [ -z "$errors" ]; then
    echo "None: every recognizer heard every magic word and command right in every condition."
    return
  fi
  echo "The most common sentence errors (spoken → heard), with their count in each condition:"
  echo
  printf '| recognizer | spoken → heard |'
  for c in "${conditions[@]}"; do printf ' %s |' "$(condition_name "$set" "$c")"; done
  echo ' all |'
  printf '|---|---|'; for c in "${conditions[@]}"; do printf -- '---:|'; done; printf -- '---:|\n'
  for who in "${recognizers[@]}"; do confusion_rows "$set" "$who"; done
}

# The table rows of WHO's eight most common sentence errors in SET.
confusion_rows() {  # confusion_rows SET WHO
  local set=$1 who=$2
  awk -F'\t' -v who="$(recognizer_name "$who")" -v conditions="${conditions[*]}" '
    NR > 1 && $3 != "other" && $4 != $6 {
      pair = $4 " → " ($6 == "" ? "(nothing)" : $6); count[pair, $2]++; total[pair]++
    }
    END {
      nc = split(conditions, cond, " ")
      for (pair in total) {
        line = "| " who " | " pair " |"
        for (i = 1; i <= nc; ++i) line = line " " (count[pair, cond[i]] + 0) " |"
        printf "%d\t%s\t%s |\n", total[pair], pair, line " " total[pair]
      }
    }' "$work/$set/scored-$who.tsv" | sort -t$'\t' -k1,1nr -k2,2 | awk -F'\t' 'NR <= 8 { print $3 }'
}

# Digital silence in each condition of SET: files with a run of zeros of at
# least 10 ms, the share of samples in such runs, the longest run.
silence_facts() {  # silence_facts SET
  local set=$1 c
  for c in "${conditions[@]}"; do
    awk -F'\t' -v c="$c" -v name="$(condition_name "$set" "$c")" -v run="$silence_run" '
      { split($1, p, "/") } p[3] != c { next }
      { files++; samples += $2; zeros += $4; if ($4 > 0) with++; if ($3 > longest) longest = $3 }
      END { printf "%s: %d of %d files, %.1f %% of the samples, longest run %.0f ms", name, with, files,
              samples ? 100 * zeros / samples : 0, longest / 16 }' "$work/$set/silence.tsv"
    [ "$c" = "${conditions[-1]}" ] && echo "." || printf '; '
  done
}

set_description() {
  local set=$1 dir=$work/$1 magic_count command_count spoken other audio package_bytes
  magic_count=$(grep -c '^magic word' "$dir/sentences.tsv" || true)
  command_count=$(grep -c '^command' "$dir/sentences.tsv" || true)
  spoken=$(awk -F'\t' '$2 == "clean" && $3 != "other"' "$dir/reference.tsv" | wc -l)
  other=$(awk -F'\t' '$2 == "clean" && $3 == "other"' "$dir/reference.tsv" | wc -l)
  audio=$(awk -F'\t' '$2 == "clean" { s += $8 } END { printf "%.1f", s }' "$dir/reference.tsv")
  package_bytes=$(bytes_of "$dir/package"/*)
  case "$set" in
    synth) cat <<EOF2
Configuration \`$(shown <<< "$config")\`. Every magic word and command in the voices
${voices// /, } at ${speeds// /, } words a minute ($numbers_each numbers for each
command with a spoken number, spelled as the number rule says them), and
other sentences of [everyday-sentences.txt](everyday-sentences.txt) (each once,
voices and speeds in turn), spoken by espeak-ng $(package_version espeak-ng).
EOF2
    ;;
    testdata) cat <<EOF2
The speech recordings of Debian's pocketsphinx-testdata $(package_version pocketsphinx-testdata) with their
transcripts: \`cards/*.wav\` (\`cards.transcription\`), \`goforward.raw\` ("go forward ten
meters"), \`tidigits/dhd.2934z.raw\` ("two nine three four zero") and the LibriVox
sentences (\`librivox/transcription\`). A sentence of up to $command_words_max words is a command of
the set's configuration (the magic word COMPUTER and the sentences in the order
met); longer ones, which cannot be a command, are other speech. \`numbers.raw\` and
\`something.raw\` are left out: pocketsphinx's sources hold no transcript of theirs.
EOF2
    ;;
    fsdd) cat <<EOF2
The Free Spoken Digit Dataset (\`$fsdd_folder\`; CC BY-SA 4.0): the recordings
with index 0 to $((fsdd_indices - 1)) of each digit and each of its speakers ($(cut -f3 "$dir/transcripts.tsv" | sort -u | paste -sd' ' | sed 's/ /, /g')),
8 kHz, resampled by sox to 16 kHz for both recognizers. Configuration: JARVIS
and the ten digits as ten one-word commands.
EOF2
    ;;
  esac
  cat <<EOF2

- $magic_count magic word(s), $command_count commands, compiled at \`-z 0\` into a package of $(grouped "$package_bytes") bytes.
- In each condition $spoken recordings of magic words and commands and $other of other speech; $audio s of audio (× ${#conditions[@]} conditions).
- Digital silence (runs of at least 10 ms of zero samples): $(silence_facts "$set")
EOF2
}

speed_table() {  # speed_table SET
  local set=$1 dir=$work/$1 who audio files
  files=$(wc -l < "$dir/files.txt")
  audio=$(awk -F'\t' '{ s += $8 } END { printf "%.1f", s }' "$dir/reference.tsv")
  printf '| %s files, %s s of audio |' "$(grouped "$files")" "$audio"
  for who in "${recognizers[@]}"; do printf ' %s |' "$(recognizer_name "$who")"; done
  echo; echo "|---|---|---|---|"
  printf '| wall time |'; for who in "${recognizers[@]}"; do printf ' %s s |' "$(time_of "$set" "$who" 1)"; done; echo
  printf '| wall time / audio time |'; for who in "${recognizers[@]}"; do printf ' %s |' "$(rtf "$(time_of "$set" "$who" 1)" "$audio")"; done; echo
  printf '| CPU time (user + system) |'
  for who in "${recognizers[@]}"; do
    printf ' %s s |' "$(awk -v u="$(time_of "$set" "$who" 3)" -v s="$(time_of "$set" "$who" 4)" 'BEGIN { printf "%.2f", u + s }')"
  done; echo
  printf '| CPU time / audio time |'
  for who in "${recognizers[@]}"; do
    printf ' %s |' "$(rtf "$(awk -v u="$(time_of "$set" "$who" 3)" -v s="$(time_of "$set" "$who" 4)" 'BEGIN { print u + s }')" "$audio")"
  done; echo
  printf '| decode time (sum over the files) |'
  for who in "${recognizers[@]}"; do printf ' %.2f s |' "$(score_of "$dir/scores-$who.tsv" all 8)"; done; echo
  printf '| decode time / audio time |'
  for who in "${recognizers[@]}"; do printf ' %s |' "$(rtf "$(score_of "$dir/scores-$who.tsv" all 8)" "$audio")"; done; echo
  printf '| peak memory (maximum RSS) |'; for who in "${recognizers[@]}"; do printf ' %s MiB |' "$(kib_to_mib "$(time_of "$set" "$who" 2)")"; done; echo
  echo "| what it loads | package, $(bytes_to_mib "$(bytes_of "$dir/package"/*)") MiB | model and dictionary, $(bytes_to_mib "$(du -sbL "$ps_model" "$dictionary" | awk '{ s += $1 } END { print s }')") MiB | model and dictionary with the stabilizer words, $(bytes_to_mib "$(du -sbL "$ps_model" "$dir/package.dict" | awk '{ s += $1 } END { print s }')") MiB |"
  printf '| files without a result |'; for who in "${recognizers[@]}"; do printf ' %s |' "$(score_of "$dir/scores-$who.tsv" all 9)"; done; echo
}

targets_list() {
  local set c d rtf_now rss_now
  for set in "${sets[@]}"; do
    [ "$set" = synth ] && continue
    for c in clean 10db; do
      d=$(points "$set" "$c" listener ps-package)
      awk -v d="$d" -v what="$(set_name "$set"), $(condition_name "$set" "$c")" 'BEGIN {
        printf "- %s: sentence accuracy %+.1f points against pocketsphinx on the package grammar (at most 1 behind; goal: ahead): %s\n",
          what, d, (d >= -1 ? (d > 0 ? "met, ahead" : "met") : "not met") }'
    done
  done
  d=$(points synth clean listener ps-package)
  awk -v d="$d" -v what="$(set_name synth), $(condition_name synth clean)" 'BEGIN {
    printf "- %s: sentence accuracy %+.1f points against pocketsphinx on the package grammar (at most 1 behind): %s\n",
      what, d, (d >= -1 ? "met" : "not met") }'
  for set in "${sets[@]}"; do
    for c in "${conditions[@]}"; do
      [ "$c" = clean ] && continue
      awk -v noisy="$(sentence_percent "$set" "$c" listener)" -v clean="$(sentence_percent "$set" clean listener)" \
        -v what="$(set_name "$set"), $(condition_name "$set" "$c")" 'BEGIN {
          d = noisy - clean
          printf "- %s: the listener'\''s sentence accuracy %+.1f points against no noise added (noise may raise it by at most 1): %s\n",
            what, d, (d <= 1 ? "met" : "not met") }'
    done
  done
  # CPU time, not wall time: on a shared machine the wall time grows with
  # the other work, while the CPU time stays the listener's own.
  rtf_now=$(rtf "$(awk -v u="$(time_of synth listener 3)" -v s="$(time_of synth listener 4)" 'BEGIN { print u + s }')" \
    "$(score_of "$work/synth/scores-listener.tsv" all 7)")
  rss_now=$(kib_to_mib "$(time_of synth listener 2)")
  awk -v r="$rtf_now" -v m="$rss_now" 'BEGIN {
    printf "- The listener on the synthesised set: CPU time / audio time %s (at most 0.009): %s; peak memory %s MiB (at most 10.0): %s\n",
      r, (r + 0 <= 0.009 ? "met" : "not met"), m, (m + 0 <= 10.0 ? "met" : "not met") }'
}

write_results() {
  local set c
  cat <<EOF2
# How well a package is heard: the listener against pocketsphinx_batch

Written by \`bench/listen/run.sh$([ "$quick" = yes ] && echo " --quick")$([ -n "$fsdd_folder" ] && echo " --fsdd DIR")\` (see [README.md](README.md)) in $run_seconds s; the
corpus, the grammars and every file's result are in \`build/listen-bench/SET/\`
(\`scored-listener.tsv\`, \`scored-ps-sentences.tsv\`, \`scored-ps-package.tsv\`).

- Commit $commit, $started; $(nproc) cores ($(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)), load $load_start at the start of the recognizers' runs, $load_end at the end.
- Sets: $(for set in "${sets[@]}"; do printf '%s (%s files); ' "$(set_name "$set")" "$(grouped "$(wc -l < "$work/$set/files.txt")")"; done | sed 's/; $//')$([ -n "$fsdd_folder" ] || echo "; the Free Spoken Digit Dataset was not run (no \`--fsdd DIR\`)"). Corpus digest $corpus_digest.
- sox $(package_version sox), pocketsphinx $(package_version pocketsphinx), pocketsphinx-en-us $(package_version pocketsphinx-en-us).
- Listener: \`$(shown <<< "$listener_program")\`$(case "$listener_program" in *stub-listener.sh) echo " — a stand-in for the listener, whose figures only prove the pipeline (it $([ -n "${LISTEN_STUB_REFERENCE:-}" ] && echo "hears what was spoken" || echo "hears nothing"))." ;; esac)

## Conditions

- **As synthesised** (synthesised set) and **as recorded** (real sets): the
  recordings as they are, with no noise added and their digital silence
  kept: espeak-ng's own silence before, between and after the words at its
  own level, only resampled to 16 kHz (without dither); a real recording as
  it comes (an 8 kHz one resampled to 16 kHz).
- **20 dB** and **10 dB**: the same recordings, each with its own stretch of
  one white noise (sox's \`synth whitenoise\`, the same on every run) over its
  whole length, at 20 and 10 dB below the speech: the speech's RMS from the
  first to the last 10 ms above −60 dBFS against the noise's RMS. Where the
  peaks of both would pass full scale, both are lowered together.

Every file is 16 kHz mono 16-bit WAV. Each recognizer runs once per set
over all of the set's files (every condition), timed by GNU time
(\`/usr/bin/time -f '%e %M %U %S'\`: wall time, peak RSS, CPU time).

## Recognizers

    $(shown <<< "$compiler") -d $(shown <<< "$pack") -c build/listen-bench/SET/config.cfg -s build/listen-bench/SET/package -z 0 -g build/listen-bench/SET/package.gram
    cd build/listen-bench && $(shown <<< "$listener_program") --json build/listen-bench/SET/package FILE... > SET/listener.jsonl
    $(any_set <<< "${ps_sentences_command[*]}")
    $(any_set <<< "${ps_package_command[*]}")

- **listener**: the package compiled from the set's configuration.
- **pocketsphinx, sentences**: the set's sentences as a JSGF grammar
  (\`grammar.jsgf\`: one public rule with the magic word(s) and every command
  as alternatives, each spoken number a rule made of the number rule of the
  English pack), with Debian's dictionary.
- **pocketsphinx, package grammar**: the package's own network: the
  compiler's grammar text (\`-g\`) as JSGF (\`package.jsgf\`, by
  \`lib/package_grammar.py\`), with the stabilizer words and their exits, and
  the stabilizer words of the pack source added to a copy of the dictionary
  (\`package.dict\`). The grammar's sentences, as pocketsphinx's own
  \`sphinx_jsgf2fsg\` reads them, are checked to be exactly the package's (as
  \`voderurodazeze-inspect sentences\` lists them). With the same network on
  both sides, this compares the acoustic side alone.

A hypothesis gets its meaning from \`lib/meaning.awk\`: a stabilizer word or a
command's start means nothing. When pocketsphinx's search ends outside the
grammar's final state ("Final result does not match the grammar"), its
hypothesis is empty: the file is heard as nothing, a rejection; the tables
count these files ("search ended outside a sentence"), and the listener's
files whose search reached no sentence's end.

pocketsphinx_batch otherwise runs with its defaults; the settings its log
shows with a value other than the program's default (from the command line
and the model's \`feat.params\`; the package-grammar run differs in \`-jsgf\`
and \`-dict\` only):

| setting | default | value |
|---|---|---|
$(pocketsphinx_settings "$work/synth/ps-sentences.log" | sed "s|build/listen-bench/synth/|build/listen-bench/SET/|g")

EOF2
  for set in "${sets[@]}"; do
    echo "## $(set_title "$set")"
    echo
    set_description "$set"
    echo
    echo "Accuracies are over the magic words and commands of each condition, false accepts over its other speech."
    echo
    for c in "${conditions[@]}"; do condition_table "$set" "$c"; echo; done
    confusions_table "$set"
    echo
    echo "Speed and memory, each recognizer's one run over the set:"
    echo
    speed_table "$set"
    echo
    echo "The listener's meaning and the meaning of its words disagree on a whole sentence in $(wc -l < "$work/$set/listener-meaning-disagreements.tsv") files (\`build/listen-bench/$set/listener-meaning-disagreements.tsv\`)."
    echo
  done
  cat <<EOF2
## Targets

$(targets_list)
EOF2
}
