# shellcheck shell=bash disable=SC2154
# The listening benchmark's markdown: what was run and on what, then the two
# recognizers side by side for each noise level and for the whole run.
# Sourced by bench/listen/run.sh, which sets the variables used here.

# Field N (1-based, after the level) of LEVEL's line of a scores file.
score_of() { awk -F'\t' -v level="$2" -v n="$3" '$1 == level { print $(n + 1) }' "$1"; }
# Field N of a NAME.time file: wall seconds, peak RSS KiB, user and system seconds.
time_of() { cut -f"$2" "$work/$1.time"; }
percent() { awk -v k="$1" -v n="$2" 'BEGIN { if (n + 0 == 0) print "–"; else printf "%.1f %% (%d/%d)", 100 * k / n, k, n }'; }
# A real-time factor: seconds over audio seconds, three decimals.
rtf() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "n/a"; else printf "%.3f", a / b }'; }
shown() { sed "s|$root/||g; s|$work/|build/listen-bench/|g"; }

# The pocketsphinx settings its log shows with another value than the
# program's default (those of the command line and of the model's feat.params).
pocketsphinx_settings() {
  awk -F'\t+' '/^-[a-z_]+\t/ {
      if (NF == 2 && $2 != "") print "| `" $1 "` | | `" $2 "` |"
      else if (NF == 3 && $2 != $3 && !($2 ~ /^[-+0-9.e]+$/ && $2 + 0 == $3 + 0))
        print "| `" $1 "` | `" $2 "` | `" $3 "` |"
    }' "$work/pocketsphinx.log" | awk '!seen[$0]++' | shown
}

level_table() {  # level_table LEVEL
  local l=$1 who row
  echo "| $([ "$l" = all ] && echo "all levels" || echo "$l dB") | listener | pocketsphinx_batch |"
  echo "|---|---|---|"
  for row in "sentence accuracy:2:1" "command accuracy:3:1" "command and its value:4:1" "false accepts:6:5"; do
    IFS=: read -r label k n <<< "$row"
    printf '| %s |' "$label"
    for who in listener pocketsphinx; do
      printf ' %s |' "$(percent "$(score_of "$work/scores-$who.tsv" "$l" "$k")" "$(score_of "$work/scores-$who.tsv" "$l" "$n")")"
    done
    echo
  done
  printf '| decode time / audio time |'
  for who in listener pocketsphinx; do
    printf ' %s |' "$(rtf "$(score_of "$work/scores-$who.tsv" "$l" 8)" "$(score_of "$work/scores-$who.tsv" "$l" 7)")"
  done
  echo
  printf '| sentence accuracy, listener − pocketsphinx | %s points | |\n' "$(awk \
    -v a="$(score_of "$work/scores-listener.tsv" "$l" 2)" -v b="$(score_of "$work/scores-pocketsphinx.tsv" "$l" 2)" \
    -v n="$(score_of "$work/scores-listener.tsv" "$l" 1)" 'BEGIN { printf "%+.1f", n ? 100 * (a - b) / n : 0 }')"
}

whole_run_table() {
  local ps_decode ps_cpu
  ps_decode=$(sed -n -E 's/^INFO: batch\.c\([0-9]+\): TOTAL [0-9.]+ seconds speech, ([0-9.]+) seconds CPU, ([0-9.]+) seconds wall$/\2/p' "$work/pocketsphinx.log")
  ps_cpu=$(sed -n -E 's/^INFO: batch\.c\([0-9]+\): TOTAL [0-9.]+ seconds speech, ([0-9.]+) seconds CPU.*/\1/p' "$work/pocketsphinx.log")
  local l_decode
  l_decode=$(score_of "$work/scores-listener.tsv" all 8)
  echo "| whole run, $(grouped "$(wc -l < "$work/files.txt")") files, $audio_seconds s of audio | listener | pocketsphinx_batch |"
  echo "|---|---|---|"
  echo "| wall time | $(time_of listener 1) s | $(time_of pocketsphinx 1) s |"
  echo "| wall time / audio time | $(rtf "$(time_of listener 1)" "$audio_seconds") | $(rtf "$(time_of pocketsphinx 1)" "$audio_seconds") |"
  echo "| CPU time (user + system) | $(awk -v u="$(time_of listener 3)" -v s="$(time_of listener 4)" 'BEGIN { printf "%.2f", u + s }') s | $(awk -v u="$(time_of pocketsphinx 3)" -v s="$(time_of pocketsphinx 4)" 'BEGIN { printf "%.2f", u + s }') s |"
  echo "| decode time (sum over the files) | $l_decode s | $ps_decode s (its log's TOTAL; CPU $ps_cpu s) |"
  echo "| decode time / audio time | $(rtf "$l_decode" "$audio_seconds") | $(rtf "$ps_decode" "$audio_seconds") |"
  echo "| peak memory (maximum RSS) | $(kib_to_mib "$(time_of listener 2)") MiB | $(kib_to_mib "$(time_of pocketsphinx 2)") MiB |"
  echo "| what it loads | package, $(bytes_to_mib "$package_bytes") MiB | model and dictionary, $(bytes_to_mib "$(du -sbL "$ps_model" "$dictionary" | awk '{ s += $1 } END { print s }')") MiB |"
  echo "| files without a result | $(score_of "$work/scores-listener.tsv" all 9) | $(score_of "$work/scores-pocketsphinx.tsv" all 9) |"
}

targets_list() {
  local bound rss l
  bound=$(awk -v b="$package_bytes" 'BEGIN { printf "%.1f", (2 * b + 16 * 1048576) / 1048576 }')
  rss=$(kib_to_mib "$(time_of listener 2)")
  for l in "${levels[@]}"; do
    awk -v l="$l" -v a="$(score_of "$work/scores-listener.tsv" "$l" 2)" -v b="$(score_of "$work/scores-pocketsphinx.tsv" "$l" 2)" \
      -v n="$(score_of "$work/scores-listener.tsv" "$l" 1)" 'BEGIN {
        d = n ? 100 * (a - b) / n : 0; allowed = (l == 40) ? 2 : 5
        printf "- %s dB: sentence accuracy %+.1f points against pocketsphinx (at most %d behind): %s\n",
          l, d, allowed, (d >= -allowed ? "met" : "not met") }'
  done
  awk -v a="$(time_of listener 1)" -v b="$(time_of pocketsphinx 1)" 'BEGIN {
    printf "- whole-run wall time %.2f s against %.2f s (no more than pocketsphinx_batch): %s\n", a, b, (a <= b ? "met" : "not met") }'
  awk -v r="$rss" -v b="$bound" 'BEGIN {
    printf "- peak memory %.1f MiB (at most twice the package plus 16 MiB, %.1f MiB): %s\n", r, b, (r <= b ? "met" : "not met") }'
}

write_results() {
  local magic_count command_count spoken everyday
  magic_count=$(grep -c '^magic word' "$work/sentences.tsv" || true)
  command_count=$(grep -c '^command' "$work/sentences.tsv" || true)
  spoken=$(awk -F'\t' -v l="${levels[0]}" '$2 == l && $3 != "everyday"' "$work/reference.tsv" | wc -l)
  everyday=$(awk -F'\t' -v l="${levels[0]}" '$2 == l && $3 == "everyday"' "$work/reference.tsv" | wc -l)
  cat <<EOF2
# How well a package is heard: the listener against pocketsphinx_batch

Written by \`bench/listen/run.sh$([ "$quick" = yes ] && echo " --quick")\` (see [README.md](README.md)); the
corpus, the grammar and every file's result are in \`build/listen-bench/\`
(\`scored-listener.tsv\`, \`scored-pocketsphinx.tsv\`).

- Commit $commit, $started; $(nproc) cores ($(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)), load $load_start at the start of the runs, $load_end at the end.
- Configuration \`$(shown <<< "$config")\`: $magic_count magic word(s), $command_count commands, compiled at \`-z 0\` into a package of $(grouped "$package_bytes") bytes.
- Corpus (digest $corpus_digest): per noise level $spoken recordings of magic words and commands (every one in the voices ${voices// /, } at ${speeds// /, } words a minute; $numbers_each numbers for each command with a spoken number) and $everyday everyday sentences that are no command (one voice and speed each, in turn); 16 kHz mono 16-bit, white noise at ${levels[*]} dB signal-to-noise (speech RMS over the utterance against noise RMS), 0.5 s of noise before and after the speech; the longest run of zero samples is $(IFS=/; echo "${zero_runs[*]}") samples at $(IFS=/; echo "${levels[*]}") dB. $audio_seconds s of audio in all.
- espeak-ng $(package_version espeak-ng), sox $(package_version sox), pocketsphinx $(package_version pocketsphinx), pocketsphinx-en-us $(package_version pocketsphinx-en-us).
- Listener: \`$(shown <<< "$listener_program")\`$(case "$listener_program" in *stub-listener.sh) echo " — a stand-in for the listener, whose figures only prove the pipeline (it $([ -n "${LISTEN_STUB_REFERENCE:-}" ] && echo "hears what was spoken" || echo "hears nothing"))." ;; esac)

## Commands

Each recognizer runs once over all $(grouped "$(wc -l < "$work/files.txt")") files (every noise level), timed by
GNU time (\`/usr/bin/time -f '%e %M %U %S'\`: wall time, peak RSS, CPU time).

    $(shown <<< "${compile_command[*]}")
    cd build/listen-bench && $(shown <<< "${listener_command[*]}") FILE... > listener.jsonl
    $(shown <<< "${pocketsphinx_command[*]}")

The grammar (\`build/listen-bench/grammar.jsgf\`): one public rule with the
magic word(s) and every command as alternatives, each spoken number a rule
made of the number rule of the English pack. Otherwise pocketsphinx_batch
runs with its defaults; the settings its log shows with a value other than
the program's default (from the command line and the model's \`feat.params\`):

| setting | default | value |
|---|---|---|
$(pocketsphinx_settings)

## Per noise level

Accuracies are over the $spoken magic words and commands of each level, false
accepts over its $everyday everyday sentences.

EOF2
  for l in "${levels[@]}" all; do level_table "$l"; echo; done
  cat <<EOF2
## Whole run

$(whole_run_table)

The listener's meaning and the meaning of its words disagree on a whole
sentence in $(wc -l < "$work/listener-meaning-disagreements.tsv") files (\`build/listen-bench/listener-meaning-disagreements.tsv\`).

## Targets

$(targets_list)
EOF2
}
