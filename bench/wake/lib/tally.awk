# The listener's figures for one package (one magic word at one fuzzy value):
#   awk -F'\t' -v pack=P -v word=W -v z=Z -v misses=OUT.tsv -f tally.awk \
#       POSITIVES NEGATIVES HEARD RESULTS
# POSITIVES: "FILE<TAB>WORD<TAB>CONDITION<TAB>VOICE<TAB>SPEED", the magic
#            word's recordings;
# NEGATIVES: "FILE<TAB>SET<TAB>OWN SECONDS", speech that holds no magic word;
# HEARD:     the files the listener was given (a file of NEGATIVES left out
#            did not wake the fuzzy value below, so it cannot wake this one:
#            see lib/listening.sh);
# RESULTS:   "FILE<TAB>WORDS<TAB>MEANING", the listener's.
# A recording wakes the recognizer when it is heard as the magic word itself
# (meaning "magic word"); heard as a variant of it (a decoy), it is rejected.
# Prints one line:
#   PACK WORD Z  N_CLEAN MISS_CLEAN N_20DB MISS_20DB N_10DB MISS_10DB
#   FILES SECONDS WAKES  (talk, testdata, fsdd: FILES SECONDS WAKES each)
#   HEARD_AS_DECOY NO_RESULT NEGATIVES_HEARD
# HEARD_AS_DECOY counts the speech without the magic word heard as a decoy
# (of the files heard); NO_RESULT the files heard that the listener gave no
# line for (each counted as a miss or as no wake, and reported). MISSES gets
# "CONDITION<TAB>HEARD<TAB>COUNT" for the missed recordings of the magic word.

function woke(f) { return (f in meaning) && meaning[f] == "magic word" }

BEGIN { OFS = "\t"; split("clean 20db 10db", condition_list, " "); split("talk testdata fsdd", set_list, " ") }
FILENAME == ARGV[1] { condition[$1] = $3; positive[++positives] = $1; next }
FILENAME == ARGV[2] { set[$1] = $2; seconds[$1] = $3; negative[++negatives] = $1; next }
FILENAME == ARGV[3] { heard_file[$1] = 1; next }
{ heard[$1] = $2; meaning[$1] = $3 }
END {
  printf "" > misses
  for (i = 1; i <= positives; ++i) {
    f = positive[i]; c = condition[f]
    ++count[c]
    if (!(f in meaning) && (f in heard_file)) ++no_result
    if (!woke(f)) {
      ++missed[c]
      what = (f in meaning) ? (heard[f] == "" ? "(nothing)" : heard[f]) : "(no result)"
      ++miss_heard[c SUBSEP what]
    }
  }
  for (i = 1; i <= negatives; ++i) {
    f = negative[i]; s = set[f]
    ++files[s]; secs[s] += seconds[f]; ++all_files; all_secs += seconds[f]
    if (!(f in heard_file)) continue
    ++negatives_heard
    if (!(f in meaning)) ++no_result
    if (woke(f)) { ++wakes[s]; ++all_wakes }
    if ((f in meaning) && meaning[f] == "magic word variant") ++decoy_heard
  }
  line = pack OFS word OFS z
  for (i = 1; i <= 3; ++i) line = line OFS (count[condition_list[i]] + 0) OFS (missed[condition_list[i]] + 0)
  line = line OFS (all_files + 0) OFS sprintf("%.3f", all_secs) OFS (all_wakes + 0)
  for (i = 1; i <= 3; ++i) {
    s = set_list[i]
    line = line OFS (files[s] + 0) OFS sprintf("%.3f", secs[s]) OFS (wakes[s] + 0)
  }
  print line, decoy_heard + 0, no_result + 0, negatives_heard + 0
  for (key in miss_heard) {
    split(key, part, SUBSEP)
    print part[1], part[2], miss_heard[key] > misses
  }
  close(misses)
}
