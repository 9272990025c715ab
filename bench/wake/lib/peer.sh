# shellcheck shell=bash disable=SC2154
# The peer: pocketsphinx's keyword spotting (pocketsphinx_batch with a -kws
# file) with Debian's English model and dictionary, its other settings left
# at their defaults, on the same files as the listener. Sourced by
# bench/wake/run.sh, which sets $work, $words, $thresholds and the rest.
#
# The sweep. In pocketsphinx's keyword search (kws_search.c) the threshold
# only decides which of the search's candidate detections are reported: a
# keyword is reported where its last state's score beats the best phone of the
# phone loop by the threshold; the pruning (-beam) and every score are the
# same whatever the threshold, and each file of a -ctl list is searched on
# its own. So a file a keyword is reported in at one threshold is one of the
# files it is reported in at any looser threshold: the loosest threshold is
# run over every file, and each stricter one only over the files in which the
# one before reported any keyword. run_sharing_check tests this on a sample,
# with all keywords of one -kws file against each keyword run alone.

peer_dir() { echo "$work/peer"; }

# The sweep and its check (their wall time in seconds), or those of an
# earlier run on the same files: the
# peer hears the same bytes with the same keywords, thresholds and program
# the same way every time, so its results are kept in
# $work/peer-runs/DIGEST, DIGEST naming all of these.
run_peer() {
  local digest kept
  digest=$( { echo "$corpus_digest"; printf '%s\n' "${words[@]}" "${thresholds[@]}"; peer_command_shown
              package_version pocketsphinx; package_version pocketsphinx-en-us; } | sha256sum | cut -c1-16)
  kept=$work/peer-runs/$digest
  if [ -e "$kept/complete" ]; then
    say "peer: the results of an earlier run on the same files ($kept)"
    rm -rf "$(peer_dir)"
    cp -r "$kept" "$(peer_dir)"
    echo "$digest" > "$(peer_dir)/reused"
    return
  fi
  local started; started=$(date +%s)
  run_peer_sweep
  run_sharing_check
  echo $(( $(date +%s) - started )) > "$(peer_dir)/seconds"
  rm -rf "$kept"
  mkdir -p "$work/peer-runs"
  cp -r "$(peer_dir)" "$kept"
  touch "$kept/complete"
}

# The command line of one run of the sweep, as RESULTS.md shows it.
peer_command_shown() {
  echo "pocketsphinx_batch -adcin yes -cepdir build/wake-bench -cepext .wav -adchdr 44 -ctl peer/T.ctl" \
    "-hmm $ps_model -dict $dictionary -kws peer/T.kws -hyp peer/T.hyp -logfn peer/T.log"
}

# The magic words the peer can spot (lower case, one a line): those in its
# dictionary. peer-missing.txt lists the others.
peer_keywords() {
  local word
  for word in "${words[@]}"; do
    if awk -v w="${word,,}" '$1 == w { found = 1; exit } END { exit !found }' "$dictionary"; then
      echo "${word,,}"
    else
      echo "$word" >> "$(peer_dir)/peer-missing.txt"
    fi
  done
}

# One pocketsphinx_batch run over the files of FILE_LIST (paths below $work,
# .wav) with the search arguments SEARCH...; NAME.hyp, .log and .time in the
# peer's folder, and NAME.tsv: "FILE<TAB>KEYWORDS" for every file of the list,
# KEYWORDS the keywords reported in it, blank-separated (empty for none).
peer_run() {
  local name=$1 list=$2; shift 2
  local dir; dir=$(peer_dir)
  sed 's/\.wav$//' "$list" > "$dir/$name.ctl"
  if [ ! -s "$dir/$name.ctl" ]; then : > "$dir/$name.tsv"; return; fi
  (cd "$work" && nice /usr/bin/time -f '%e\t%M\t%U\t%S' -o "$dir/$name.time" \
     pocketsphinx_batch -adcin yes -cepdir "$work" -cepext .wav -adchdr 44 -ctl "$dir/$name.ctl" \
       -hmm "$ps_model" -dict "$dictionary" "$@" -hyp "$dir/$name.hyp" -logfn "$dir/$name.log") ||
    die "pocketsphinx_batch failed (see $dir/$name.log)"
  sed -E 's/^(.*) \(([^ ]+) -?[0-9]+\)$/\2.wav\t\1/' "$dir/$name.hyp" |
    awk -F'\t' '{ n = split($2, k, " "); out = ""; for (i = 1; i <= n; ++i) out = out (i > 1 ? " " : "") k[i]
                  print $1 "\t" out }' > "$dir/$name.tsv"
  [ "$(wc -l < "$dir/$name.tsv")" -eq "$(wc -l < "$dir/$name.ctl")" ] ||
    die "pocketsphinx_batch gave no hypothesis for some files of $name (see $dir/$name.log)"
}

# The -kws file of every spottable magic word at THRESHOLD.
write_kws() {
  awk -v t="$2" '{ print $1 " /" t "/" }' "$(peer_dir)/keywords.txt" > "$1"
}

run_peer_sweep() {
  local dir i t previous=""
  dir=$(peer_dir); mkdir -p "$dir"
  : > "$dir/peer-missing.txt"
  peer_keywords > "$dir/keywords.txt"
  [ -s "$dir/keywords.txt" ] || { say "peer: no magic word is in its dictionary"; return; }
  cut -f1 "$work/positives.tsv" "$work/negatives.tsv" > "$dir/all-files.txt"
  for i in "${!thresholds[@]}"; do
    t=${thresholds[i]}
    if [ -z "$previous" ]; then
      cp "$dir/all-files.txt" "$dir/$t.files"
    else
      awk -F'\t' '$2 != "" { print $1 }' "$dir/$previous.tsv" > "$dir/$t.files"
    fi
    write_kws "$dir/$t.kws" "$t"
    say "peer: threshold $t over $(wc -l < "$dir/$t.files") files"
    peer_run "$t" "$dir/$t.files" -kws "$dir/$t.kws"
    previous=$t
  done
}

# Does sharing one run change a keyword's reports? On a sample (the 10 dB
# recordings of each checked magic word, the testdata set, the first 40 files
# of the talk and of the digits), each of the first four keywords is run
# alone (-keyphrase WORD -kws_threshold T) at two thresholds of the sweep and
# compared with the shared, nested sweep; and the shared -kws file at the
# loosest threshold is run over the sample alone and compared with the run
# over everything. sharing.tsv: "WHAT<TAB>KEYWORD<TAB>THRESHOLD<TAB>FILES<TAB>
# ONLY_ALONE<TAB>ONLY_SHARED" (WHAT "alone" or "sample"; for "sample" the
# keyword is "all" and the counts are files whose reported keywords differ).
run_sharing_check() {
  local dir word t n=${#thresholds[@]} checked
  dir=$(peer_dir)
  : > "$dir/sharing.tsv"
  [ -s "$dir/keywords.txt" ] || return 0
  checked=$(head -4 "$dir/keywords.txt")
  {
    for word in $checked; do awk -F'\t' -v w="${word^^}" '$2 == w && $3 == "10db" { print $1 }' "$work/positives.tsv"; done
    awk -F'\t' '$2 == "testdata" { print $1 }' "$work/negatives.tsv"
    awk -F'\t' '$2 == "talk" && ++n <= 40 { print $1 }' "$work/negatives.tsv"
    awk -F'\t' '$2 == "fsdd" && ++n <= 40 { print $1 }' "$work/negatives.tsv"
  } > "$dir/sample.files"
  sharing_thresholds=("${thresholds[n / 3]}" "${thresholds[2 * n / 3]}")
  for word in $checked; do
    for t in "${sharing_thresholds[@]}"; do
      say "peer: $word alone at $t over the sample"
      peer_run "alone-$word-$t" "$dir/sample.files" -keyphrase "$word" -kws_threshold "$t"
      awk -F'\t' -v OFS='\t' -v w="$word" -v t="$t" 'function has(list,   k, n, i) { n = split(list, k, " "); for (i = 1; i <= n; ++i) if (k[i] == w) return 1; return 0 }
        FILENAME == ARGV[1] { shared[$1] = has($2); next }
        { ++files; a = has($2); s = shared[$1] + 0; only_alone += a && !s; only_shared += s && !a }
        END { print "alone", w, t, files, only_alone + 0, only_shared + 0 }' \
        "$dir/$t.tsv" "$dir/alone-$word-$t.tsv" >> "$dir/sharing.tsv"
    done
  done
  t=${thresholds[0]}
  write_kws "$dir/sample.kws" "$t"
  say "peer: the shared keywords at $t over the sample alone"
  peer_run "sample-$t" "$dir/sample.files" -kws "$dir/sample.kws"
  awk -F'\t' -v OFS='\t' -v t="$t" 'FILENAME == ARGV[1] { full[$1] = $2; next }
    { ++files; differ += (full[$1] != $2) }
    END { print "sample", "all", t, files, differ + 0, differ + 0 }' \
    "$dir/$t.tsv" "$dir/sample-$t.tsv" >> "$dir/sharing.tsv"
}

# The peer's figures: one line per threshold and keyword,
#   THRESHOLD WORD N_CLEAN MISS_CLEAN N_20DB MISS_20DB N_10DB MISS_10DB FILES SECONDS WAKES
# a file not run at a threshold (not reported at the looser one) reporting nothing.
tally_peer() {
  local dir t
  dir=$(peer_dir)
  [ -s "$dir/keywords.txt" ] || return 0
  for t in "${thresholds[@]}"; do
    awk -F'\t' -v t="$t" 'BEGIN { OFS = "\t"; split("clean 20db 10db", condition_list, " ") }
      function has(list, w,   k, n, i) { n = split(list, k, " "); for (i = 1; i <= n; ++i) if (k[i] == w) return 1; return 0 }
      FILENAME == ARGV[1] { keyword[++keywords] = $1; next }
      FILENAME == ARGV[2] { pword[$1] = tolower($2); pcond[$1] = $3; next }
      FILENAME == ARGV[3] { seconds[$1] = $3; next }
      { reported[$1] = $2 }
      END {
        for (f in seconds) { all_files++; all_secs += seconds[f] }
        for (i = 1; i <= keywords; ++i) {
          w = keyword[i]; delete count; delete missed; wakes = 0
          for (f in pword) if (pword[f] == w) { ++count[pcond[f]]; if (!has(reported[f], w)) ++missed[pcond[f]] }
          for (f in seconds) if (has(reported[f], w)) ++wakes
          line = t OFS toupper(w)
          for (j = 1; j <= 3; ++j) line = line OFS (count[condition_list[j]] + 0) OFS (missed[condition_list[j]] + 0)
          print line, all_files + 0, sprintf("%.3f", all_secs), wakes
        }
      }' "$dir/keywords.txt" "$work/positives.tsv" "$work/negatives.tsv" "$dir/$t.tsv"
  done
}
