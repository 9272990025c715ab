# shellcheck shell=bash disable=SC2154
# The wake benchmark's markdown and plots: what was run on what, then for each
# magic word its figures at every fuzzy value beside the peer's sweep, with a
# plot of miss rate against false wakes per hour; the two packs side by side
# when there are two; the targets; the run's time and what a full run costs.
# Sourced by bench/wake/run.sh, which sets the variables used here.

shown() { sed "s|$root/||g; s|$work/|build/wake-bench/|g"; }
percent() { awk -v k="$1" -v n="$2" 'BEGIN { if (n + 0 == 0) print "–"; else printf "%.1f %%", 100 * k / n }'; }
per_hour() { awk -v k="$1" -v s="$2" 'BEGIN { if (s + 0 == 0) print "–"; else printf "%.1f", 3600 * k / s }'; }
minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }
# Field N of a listener-scores line of PACK, WORD and fuzzy value Z.
listener_field() { awk -F'\t' -v p="$1" -v w="$2" -v z="$3" -v n="$4" '$1 == p && $2 == w && $3 == z { print $n }' "$work/listener-scores.tsv"; }
# Field N of the peer-scores line of THRESHOLD and WORD.
peer_field() { awk -F'\t' -v t="$1" -v w="$2" -v n="$3" '$1 == t && $2 == w { print $n }' "$work/peer-scores.tsv"; }
peer_spots() { grep -qxF "${1,,}" "$work/peer/keywords.txt" 2>/dev/null; }
# Field N of a GNU time file: wall seconds, peak RSS KiB, user and system seconds.
cpu_of() { awk -F'\t' '{ s += $3 + $4 } END { printf "%.1f", s }' "$@"; }
pack_name() { case "$1" in pack) echo "pack" ;; compared) echo "compared pack" ;; esac; }

# The decoys of PACK's WORD at fuzzy Z that Z - 1 did not have ("none" at 0).
decoys_added() {
  local p=$1 word=$2 z=$3 dir=$work/packages/$1/$2
  if [ "$z" -eq 0 ]; then
    [ -s "$dir/z0/decoys.txt" ] && paste -sd' ' "$dir/z0/decoys.txt" || echo "none"
    return
  fi
  local added; added=$(comm -13 "$dir/z$((z - 1))/decoys.txt" "$dir/z$z/decoys.txt" | paste -sd' ')
  local dropped; dropped=$(comm -23 "$dir/z$((z - 1))/decoys.txt" "$dir/z$z/decoys.txt" | paste -sd' ')
  printf '%s%s' "${added:+"+ $added"}" "${dropped:+" − $dropped"}"
  [ -n "$added$dropped" ] || printf '(the same)'
  echo
}

# The three most common ways PACK's WORD at Z was missed at 10 dB.
misses_heard() {
  awk -F'\t' '$1 == "10db" { print $3 "\t" $2 }' "$work/packages/$1/$2/z$3/misses.tsv" | sort -t$'\t' -k1,1nr -k2,2 |
    awk -F'\t' 'NR <= 3 { printf "%s%s %d", (NR > 1 ? ", " : ""), $2, $1 }'
}

listener_table() {  # listener_table PACK WORD
  local p=$1 word=$2 z
  echo "| \`-z\` | decoys added | miss as synthesised | miss at 20 dB | miss at 10 dB | false wakes per hour (count) | false wakes: talk / testdata / digits | other speech heard / of it as a decoy | misses at 10 dB heard as |"
  echo "|---:|---|---:|---:|---:|---:|---:|---:|---|"
  for z in "${fuzzy_values[@]}"; do
    awk -F'\t' -v p="$p" -v w="$word" -v z="$z" -v decoys="$(decoys_added "$p" "$word" "$z")" \
        -v heard="$(misses_heard "$p" "$word" "$z")" -v fsdd="${#sets[@]}" '
      function pc(k, n) { return n ? sprintf("%.1f %% (%d/%d)", 100 * k / n, k, n) : "–" }
      $1 == p && $2 == w && $3 == z {
        printf "| %d | %s | %s | %s | %s | %.1f (%d) | %d / %d / %s | %d / %d | %s |\n", z, decoys, pc($5, $4), pc($7, $6),
          pc($9, $8), $11 ? 3600 * $12 / $11 : 0, $12, $15, $18, (fsdd > 2 ? $21 : "–"), $24, $22, heard
      }' "$work/listener-scores.tsv"
  done
}

peer_table() {  # peer_table WORD
  local word=$1 t
  if ! peer_spots "$word"; then
    echo "The peer cannot spot $word: the word is not in its dictionary."
    return
  fi
  echo "pocketsphinx keyword spotting on the same recordings:"
  echo
  echo "| threshold | files run | miss as synthesised | miss at 20 dB | miss at 10 dB | false wakes per hour (count) |"
  echo "|---:|---:|---:|---:|---:|---:|"
  for t in "${thresholds[@]}"; do
    awk -F'\t' -v t="$t" -v w="$word" -v run="$(wc -l < "$work/peer/$t.ctl")" '
      function pc(k, n) { return n ? sprintf("%.1f %% (%d/%d)", 100 * k / n, k, n) : "–" }
      $1 == t && $2 == w { printf "| %s | %s | %s | %s | %s | %.1f (%d) |\n", t, run, pc($4, $3), pc($6, $5), pc($8, $7),
                            $10 ? 3600 * $11 / $10 : 0, $11 }' "$work/peer-scores.tsv"
  done
}

# The plot of WORD: miss rate against false wakes per hour, the listener's
# fuzzy values as points (each pack), the peer's sweep as a curve, at 10 dB
# and as synthesised. A count of none is drawn at the axis' left end, half a
# wake over the speech's hours, and labelled 0.
plot_word() {
  local word=$1 png=$2 data=$work/plot/$1 p hours floor
  mkdir -p "$data"
  hours=$(awk -F'\t' 'NR == 1 { print $11 / 3600 }' "$work/listener-scores.tsv")
  floor=$(awk -v h="$hours" 'BEGIN { printf "%.4g", 0.5 / h }')
  for p in "${packs[@]}"; do
    awk -F'\t' -v p="$p" -v w="$word" -v floor="$floor" '$1 == p && $2 == w {
        f = $11 ? 3600 * $12 / $11 : 0; printf "%d\t%.4g\t%.2f\t%.2f\n", $3, (f > 0 ? f : floor), 100 * $9 / $8, 100 * $5 / $4
      }' "$work/listener-scores.tsv" > "$data/listener-$p.dat"
  done
  awk -F'\t' -v w="$word" -v floor="$floor" '$2 == w {
      f = $10 ? 3600 * $11 / $10 : 0; printf "%s\t%.4g\t%.2f\t%.2f\n", $1, (f > 0 ? f : floor), 100 * $8 / $7, 100 * $4 / $3
    }' "$work/peer-scores.tsv" > "$data/peer.dat"
  {
    cat <<GNUPLOT
set terminal pngcairo size 1000,640 font "DejaVu Sans,10"
set output '$png'
set title "$word: miss rate against false wakes per hour"
set logscale x
set xrange [$floor / 1.6:*]
set yrange [0:*]
set xtics add ("0" $floor)
set grid
set xlabel "false wakes per hour of speech without the magic word ($(awk -v h="$hours" 'BEGIN { printf "%.2f", h }') h; 0 drawn at the left)"
set ylabel "miss rate of the magic word (%)"
set key outside right top box
GNUPLOT
    local plots=()
    if [ -s "$data/peer.dat" ]; then
      plots+=("'$data/peer.dat' using 2:3 with linespoints lc rgb '#888888' pt 2 lw 1.5 title 'pocketsphinx kws, 10 dB'"
              "'$data/peer.dat' using 2:3:1 with labels font ',8' tc rgb '#666666' offset 0,-0.8 notitle"
              "'$data/peer.dat' using 2:4 with linespoints lc rgb '#888888' dt 2 pt 1 title 'pocketsphinx kws, as synthesised'")
    fi
    local colour
    for p in "${packs[@]}"; do
      [ -s "$data/listener-$p.dat" ] || continue
      [ "$p" = pack ] && colour='#1f5fbf' || colour='#d0651b'
      plots+=("'$data/listener-$p.dat' using 2:3 with points lc rgb '$colour' pt 7 ps 1.4 title 'listener ($(pack_name "$p")), fuzzy 0-7, 10 dB'"
              "'$data/listener-$p.dat' using 2:3:1 with labels tc rgb '$colour' offset 1,0.6 notitle"
              "'$data/listener-$p.dat' using 2:4 with points lc rgb '$colour' pt 6 ps 1.4 title 'listener ($(pack_name "$p")), as synthesised'")
    done
    local IFS=,
    echo "plot ${plots[*]}"
  } > "$data/plot.gp"
  gnuplot "$data/plot.gp" 2> "$data/gnuplot.log" || die "gnuplot failed on $word (see $data/gnuplot.log)"
}

# The peer's fewest false wakes among its thresholds that miss at most
# MISSED of N at 10 dB: "WAKES<TAB>THRESHOLD<TAB>MISSED", nothing when none do.
peer_at_miss() {  # peer_at_miss WORD MISSED N
  awk -F'\t' -v w="$1" -v k="$2" -v n="$3" '$2 == w && $8 * n <= k * $7 && (best == "" || $11 < best) {
      best = $11; at = $1; m = $8 "/" $7 }
    END { if (best != "") print best "\t" at "\t" m }' "$work/peer-scores.tsv"
}

targets_list() {
  local word k n wakes hours line failures peer peer_wakes peer_t peer_miss
  for word in "${words[@]}"; do
    line=$(awk -F'\t' -v w="$word" -v z="$default_fuzzy" '$1 == "pack" && $2 == w && $3 == z' "$work/listener-scores.tsv")
    k=$(cut -f9 <<< "$line"); n=$(cut -f8 <<< "$line"); wakes=$(cut -f12 <<< "$line"); hours=$(cut -f11 <<< "$line")
    awk -v w="$word" -v z="$default_fuzzy" -v k="$k" -v n="$n" 'BEGIN {
      printf "- %s at `-z %d`: miss rate at 10 dB %.1f %% (%d/%d; at most 5 %%): %s\n", w, z, 100 * k / n, k, n, (100 * k <= 5 * n ? "met" : "not met") }'
    if ! peer_spots "$word"; then
      echo "- $word at \`-z $default_fuzzy\`: false wakes against the peer: not measured (the peer's dictionary lacks the word)"
    else
      peer=$(peer_at_miss "$word" "$k" "$n")
      if [ -z "$peer" ]; then
        echo "- $word at \`-z $default_fuzzy\`: $(per_hour "$wakes" "$hours") false wakes per hour; the peer misses more at 10 dB than $k/$n at every threshold of the sweep: met"
      else
        IFS=$'\t' read -r peer_wakes peer_t peer_miss <<< "$peer"
        echo "- $word at \`-z $default_fuzzy\`: $(per_hour "$wakes" "$hours") false wakes per hour against the peer's $(per_hour "$peer_wakes" "$hours") at a miss rate at 10 dB no higher ($peer_miss at threshold $peer_t; no more allowed): $([ "$wakes" -le "$peer_wakes" ] && echo met || echo "not met")"
      fi
    fi
    failures=$(awk -F'\t' -v w="$word" '$1 == "pack" && $2 == w { z = $3
        if (z > 0) {
          if ($12 > wakes) printf "%s-z %d wakes %d times against %d at -z %d", (out++ ? "; " : ""), z, $12, wakes, z - 1
          split("5 7 9", m, " "); split("as synthesised|20 dB|10 dB", name, "|")
          for (i = 1; i <= 3; ++i) {
            rise = 100 * $(m[i]) / $(m[i] - 1) - 100 * miss[i] / n[i]
            if (rise > 2 + 1e-9) printf "%s-z %d misses %.1f points more than -z %d %s", (out++ ? "; " : ""), z, rise, z - 1, name[i]
          }
        }
        wakes = $12; for (i = 1; i <= 3; ++i) { miss[i] = $(3 + 2 * i); n[i] = $(2 + 2 * i) } }' "$work/listener-scores.tsv")
    echo "- $word, fuzzy values in order (each rejects at least as much speech as the one below, no more false wakes, and misses at most 2 points more in each condition): $([ -z "$failures" ] && echo met || echo "not met: $failures")"
  done
}

comparison_table() {  # comparison_table WORD
  local word=$1 z
  echo "| \`-z\` | compared pack: decoys added | miss as synthesised | at 20 dB | at 10 dB | false wakes per hour | pack: decoys added | miss as synthesised | at 20 dB | at 10 dB | false wakes per hour |"
  echo "|---:|---|---:|---:|---:|---:|---|---:|---:|---:|---:|"
  for z in "${fuzzy_values[@]}"; do
    printf '| %d |' "$z"
    for p in compared pack; do
      awk -F'\t' -v p="$p" -v w="$word" -v z="$z" -v decoys="$(decoys_added "$p" "$word" "$z")" '
        function pc(k, n) { return n ? sprintf("%.1f %%", 100 * k / n) : "–" }
        $1 == p && $2 == w && $3 == z { printf " %s | %s | %s | %s | %.1f |", decoys, pc($5, $4), pc($7, $6), pc($9, $8), $11 ? 3600 * $12 / $11 : 0 }' \
        "$work/listener-scores.tsv"
    done
    echo
  done
}

sharing_facts() {
  if [ ! -s "$work/peer/sharing.tsv" ]; then echo "- Not checked: the peer spots none of the magic words."; return; fi
  awk -F'\t' '$1 == "alone" {
      printf "- %s run alone (`-keyphrase %s -kws_threshold %s`) against the shared sweep: %d of %d sample files differ (%d reported only alone, %d only shared)\n",
        toupper($2), $2, $3, $5 + $6, $4, $5, $6 }
    $1 == "sample" {
      printf "- All keywords at %s over the sample alone against the run over every file: %d of %d files report different keywords\n", $3, $5, $4 }' \
    "$work/peer/sharing.tsv"
}

nesting_facts() {
  awk -F'\t' '{ printf "- %s at `-z %d` heard on all %d files of speech without it: %d false wakes, against %d with the shortcut; %d files wake differently.\n", $1, $2, $3, $5, $4, $6 }' \
    "$work/nesting-check.tsv"
}

negatives_table() {
  echo "| set | files | own length | what |"
  echo "|---|---:|---:|---|"
  local set what
  for set in talk testdata fsdd; do
    case "$set" in
      talk) what="synthesised everyday talk: $(wc -l < "$work/talk.tsv") sentences (below)" ;;
      testdata) what="pocketsphinx-testdata $(package_version pocketsphinx-testdata): \`cards/*.wav\`, the LibriVox sentences, \`goforward.raw\`, \`numbers.raw\`, \`something.raw\`, \`tidigits/dhd.2934z.raw\`" ;;
      fsdd) what="the Free Spoken Digit Dataset (CC BY-SA 4.0; \`--fsdd\`): $([ -n "$fsdd_indices" ] && echo "index 0 to $((fsdd_indices - 1)) of each digit and speaker" || echo "every recording")" ;;
    esac
    if ! awk -F'\t' -v s="$set" '$2 == s { found = 1; exit } END { exit !found }' "$work/negatives.tsv"; then
      echo "| $set | – | – | not heard (no \`--fsdd DIR\`) |"
      continue
    fi
    awk -F'\t' -v s="$set" -v what="$what" '$2 == s { n++; t += $3 } END { printf "| %s | %d | %.1f min | %s |\n", s, n, t / 60, what }' \
      "$work/negatives.tsv"
  done
  awk -F'\t' '{ n++; t += $3 } END { printf "| all | %d | %.1f min (%.2f h) | |\n", n, t / 60, t / 3600 }' "$work/negatives.tsv"
}

# "FILE<TAB>SECONDS" for every file of the run, its 0.2 s tail included.
file_seconds() {
  awk -F'\t' -v t="$tail_samples" '{ print $1 "\t" $3 + t / 16000 }' "$work/negatives.tsv"
  awk -F'\t' 'FILENAME == ARGV[1] { samples[$1] = $2; next }
    { name = $1; sub(/^.*\//, "", name); sub(/\.wav$/, "", name); print $1 "\t" samples[$2 "/" name] / 16000 }' \
    <(for word in "${words[@]}"; do awk -F'\t' -v w="$word" '{ print w "/" $1 "\t" $2 }' "$work/recordings/magic/$word/levels.tsv"; done) \
    "$work/positives.tsv"
}

# Seconds of audio in the files listed by the files named.
audio_of() {
  awk -F'\t' 'FILENAME == ARGV[1] { seconds[$1] = $2; next } { s += seconds[$1] } END { printf "%.1f", s }' \
    "$work/file-seconds.tsv" "$@"
}

cost_facts() {
  local listen_cpu listen_audio packages measured peer_cpu peer_first_cpu peer_first_audio
  file_seconds > "$work/file-seconds.tsv"
  listen_cpu=$(cpu_of "$work"/packages/*/*/z*/listener.time)
  listen_audio=$(audio_of "$work"/packages/*/*/z*/heard.txt)
  packages=$(find "$work/packages" -mindepth 3 -maxdepth 3 -name "z*" -type d | wc -l)
  measured=$(cat "$work"/words-*.txt | wc -l)
  echo "- The whole run: $run_seconds s of wall time ($(minutes "$run_seconds") min), on a machine shared with others (load above)."
  echo "- The listener: $packages packages (the shortcut's check among them), $(grouped "${listen_audio%.*}") s of audio heard in all, $listen_seconds s of wall time ($jobs magic word$([ "$jobs" -gt 1 ] && echo s) at a time), $listen_cpu s of CPU time: $(awk -v c="$listen_cpu" -v a="$listen_audio" 'BEGIN { printf "%.4f", c / a }') CPU seconds a second of audio; $(awk -v c="$listen_cpu" -v m="$measured" 'BEGIN { printf "%.1f", c / m / 60 }') CPU minutes a magic word and pack, so about $(awk -v c="$listen_cpu" -v m="$measured" -v k="$(wc -l < "$work/magic-words-pack.txt")" 'BEGIN { printf "%.1f", c / m * k / 3600 }') CPU hours for all $(wc -l < "$work/magic-words-pack.txt") magic words of the pack (\`--all-words\`)."
  if [ -s "$work/peer/keywords.txt" ]; then
    peer_cpu=$(cpu_of "$work"/peer/*.time)
    peer_first_cpu=$(cpu_of "$work/peer/${thresholds[0]}.time")
    peer_first_audio=$(audio_of "$work/peer/${thresholds[0]}.files")
    [ ! -e "$work/peer/reused" ] ||
      echo "- The peer's sweep and check are those of an earlier run on the same files, the same keywords and thresholds and the same pocketsphinx (kept in \`build/wake-bench/peer-runs/$(cat "$work/peer/reused")\`); the times below are that run's."
    echo "- The peer: $(cat "$work/peer/seconds") s of wall time for the sweep and its check, $peer_cpu s of CPU time; its run at the loosest threshold over all $(grouped "${peer_first_audio%.*}") s of audio took $peer_first_cpu s ($(awk -v c="$peer_first_cpu" -v a="$peer_first_audio" 'BEGIN { printf "%.4f", c / a }') CPU seconds a second of audio)."
  fi
}

write_results() {
  local word p
  for word in "${words[@]}"; do plot_word "$word" "$(dirname "$results")/wake-$word.png"; done
  cat <<EOF2
# Waking on the magic word: the listener at each fuzzy value against pocketsphinx keyword spotting

Written by \`$command_line\` (see [README.md](README.md)) in $run_seconds s; the
recordings, the packages and every file's result are in \`build/wake-bench/\`
(\`listener-scores.tsv\`, \`peer-scores.tsv\`, \`packages/PACK/WORD/zN/results.tsv\`).

- Commit $commit, $started; $(nproc) cores ($(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)), load $load_start at the start of the listener's runs, $load_end at the end of the peer's.
- Pack \`$(shown <<< "$pack")\` (magic words: $(paste -sd' ' "$work/magic-words-pack.txt" | sed 's/ /, /g'))$([ -n "$compare_pack" ] && echo "; compared pack \`$(shown <<< "$compare_pack")\` (magic words: $(paste -sd' ' "$work/magic-words-compared.txt" | sed 's/ /, /g'))").
- Magic words measured: ${words[*]}. Corpus digest $corpus_digest.
- espeak-ng $(package_version espeak-ng), flite $(package_version flite), sox $(package_version sox), pocketsphinx $(package_version pocketsphinx), pocketsphinx-en-us $(package_version pocketsphinx-en-us).

## Recordings

Every file is 16 kHz mono 16-bit WAV and ends in 0.2 s of silence (the peer
reports a keyword 10 frames after its end, \`-kws_delay\`); the hours of
speech count each recording's own length, without it. Every synthesised
recording carries white noise of peak $noise_floor of full scale (about −80
dBFS) over its whole length, as the least bit of a converter would: on the
synthesisers' exact zeros the peer hears nothing at all, whatever its
threshold (its \`-dither\` does not mend it). Both recognizers hear the same
files. The recordings are made once and kept in \`build/wake-bench/recordings/\`.

- **The magic word**: $(wc -l <<< "$magic_voice_speeds") recordings of each: $(if [ "$quick" = yes ]; then echo "espeak-ng and flite voices at 160 words a minute"; else echo "espeak-ng in 40 voices (the accents en-us, en-gb, en-gb-scotland, en-gb-x-rp, en-gb-x-gbclan, en-gb-x-gbcwmd, en-029 and en-us-nyc, each plain and with the variants f2, m3, f4 and m7), each voice once, at 130 and 175 words a minute in turn, and flite in its five voices (kal, kal16, awb, rms, slt) at 130 and 190 (durations stretched by 160 / speed)"; fi), each
  as synthesised and with white noise at 20 and 10 dB: each recording its own
  stretch of one noise (sox \`synth whitenoise\`, the same on every run) over
  its whole length, the speech's RMS (from the first to the last 10 ms above
  −60 dBFS) against the noise's, as in bench/listen.
- **Speech without a magic word**, heard as recorded:

$(negatives_table)

  The talk: the sentences of bench/listen/everyday-sentences.txt, then those
  of [talk-templates.txt](talk-templates.txt) ($(sed -n '/^@templates$/,$p' "$wake_dir/talk-templates.txt" | grep -vc '^\(@\|#\|$\)') templates, their slots filled
  by a fixed hash, $(tr ' ' '\n' < "$work/talk-sentences.txt" | sort -u | wc -l) different words in all, every one in the English
  dictionary), each once, leaving out any that holds a magic word of a pack
  here; spoken in turn by the $(wc -w <<< "$talk_voices") voices above at ${talk_speeds// /, } words a minute
  until their own lengths reach $talk_minutes minutes.

## The packages and the recognizers

Each package holds one magic word and the five commands of
[home-commands.cfg](home-commands.cfg), compiled at each fuzzy value:

    $(shown <<< "$compiler") -d PACK -c build/wake-bench/packages/PACK/WORD/zN/config.cfg -s build/wake-bench/packages/PACK/WORD/zN/package -z N
    cd build/wake-bench && $(shown <<< "$listener") --json build/wake-bench/packages/PACK/WORD/zN/package FILE...

One listener process per package hears the magic word's recordings in every
condition and speech without it: at \`-z 0\` all of it, at each higher value
only the files of it that woke the value below (the "other speech heard" of
the tables). A higher value only adds decoys to the network, so a recording
the value below heard as anything but the magic word keeps a better sentence
than the magic word; only the beam's pruning could change that (see
\`lib/listening.sh\`). What the shortcut changes, measured:

$(nesting_facts)

A recording **wakes** the
recognizer when it is heard as the magic word itself (meaning \`magic word\`);
heard as a decoy (\`magic word variant\`), a command or nothing, it does not.
A **miss** is a recording of the magic word that does not wake it; a **false
wake** a recording of other speech that does. The decoys are the words
\`voderurodazeze-inspect sentences\` names as the package's magic word variants,
and at \`-z 6\` and \`-z 7\` the variants it names \`not expected\` (variants beyond
the five the command file keeps: still in the network, heard in the magic
word's place, and waking nothing).

The peer, pocketsphinx's keyword spotting with Debian's English model and
dictionary, all magic words it can spot in one \`-kws\` file (\`word /threshold/\`
a line), its other settings its defaults, one run per threshold:

    $(peer_command_shown | shown)

A file wakes it for a magic word when the word is among the keywords it
reports there (a file counts once, however often it is reported). The
threshold only decides which of the search's candidates are reported (see
\`lib/peer.sh\`), so the loosest threshold, ${thresholds[0]}, is run over every
file and each stricter one only over the files the one before reported any
keyword in (the "files run" of the tables). On a sample of
$(wc -l < "$work/peer/sample.files" 2>/dev/null || echo 0) files (the 10 dB recordings of the first four magic words, the testdata set, the
first 40 files of the talk and of the digits):

$(sharing_facts)
$([ -s "$work/peer/peer-missing.txt" ] && echo "- Not in the peer's dictionary, so not spotted: $(paste -sd' ' "$work/peer/peer-missing.txt").")

EOF2
  for word in "${words[@]}"; do
    echo "## $word"
    echo
    echo "![$word: miss rate against false wakes per hour](wake-$word.png)"
    echo
    listener_table pack "$word"
    echo
    peer_table "$word"
    echo
    if [ -n "$compare_pack" ] && grep -qxF "$word" "$work/words-compared.txt"; then
      echo "The compared pack (\`$(shown <<< "$compare_pack")\`) against this one, the same recordings:"
      echo
      comparison_table "$word"
      echo
      echo "With the compared pack in full:"
      echo
      listener_table compared "$word"
      echo
    fi
  done
  cat <<EOF2
## Targets

At the default fuzzy value $default_fuzzy a miss rate of at most 5 % at 10 dB for every
magic word, with no more false wakes per hour than the peer has at the same
miss rate (its fewest false wakes among the thresholds that miss no more at
10 dB); each higher fuzzy value rejects at least as much speech as the one
below (no more false wakes) and misses at most 2 points more (as
synthesised, at 20 dB and at 10 dB):

$(targets_list)

## Run time and cost

$(cost_facts)
EOF2
}
