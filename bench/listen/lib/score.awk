# Scores one recognizer's results against the benchmark's reference list, the
# same way for every recognizer:
#   awk -F'\t' -v scored=OUT.tsv -f score.awk reference.tsv results.tsv
# reference.tsv: FILE CONDITION KIND SPOKEN EXPECTED VOICE SPEED AUDIO_SECONDS
# results.tsv:   FILE WORDS MEANING SECONDS ENDED
#   (SECONDS the decode time of that file; ENDED "no" where the search ended
#   outside a sentence's end, and the recognizer so heard nothing)
# Prints one line per condition in the reference's order, then "all":
#   CONDITION SPOKEN SENTENCE_OK COMMAND_OK EXACT_OK OTHER FALSE_ACCEPTS AUDIO DECODE MISSING UNENDED
# SPOKEN counts the magic words and commands; SENTENCE_OK those whose heard
# words equal the spoken ones (case and blanks aside); COMMAND_OK those whose
# meaning names the spoken command or magic word; EXACT_OK those whose meaning
# is the expected one in full (a spoken number's value too). OTHER counts the
# recordings of other speech (no command), FALSE_ACCEPTS those heard as a
# magic word (or variant) or a whole command. UNENDED counts the files of any
# kind whose ENDED is "no". A file without a result counts as heard wrong.
# OUT.tsv gets each file's facts and verdict.

function normal(words) {
  words = toupper(words); gsub(/[ \t]+/, " ", words); sub(/^ /, "", words); sub(/ $/, "", words)
  return words
}
function command_of(meaning) { sub(/, value .*$/, "", meaning); return meaning }
function add(condition, what, amount) { stat[condition, what] += amount; stat["all", what] += amount }

BEGIN { OFS = "\t"; fields = "spoken sentence_ok command_ok exact_ok other false_accepts audio decode missing unended" }
FNR == NR {
  order[++files] = $1; condition[$1] = $2; kind[$1] = $3; spoken[$1] = normal($4); expected[$1] = $5; audio[$1] = $8
  if (!($2 in condition_seen)) { condition_seen[$2] = 1; conditions[++condition_count] = $2 }
  next
}
{ heard[$1] = normal($2); meaning[$1] = $3; seconds[$1] = $4; unended[$1] = ($5 == "no"); got[$1] = 1 }
END {
  print "file", "condition", "kind", "spoken", "expected", "heard", "meaning", "verdict" > scored
  for (i = 1; i <= files; ++i) {
    f = order[i]; l = condition[f]
    if (!(f in got)) { add(l, "missing", 1); heard[f] = ""; meaning[f] = "(no result)" }
    add(l, "audio", audio[f]); add(l, "decode", seconds[f]); add(l, "unended", unended[f])
    if (kind[f] == "other") {
      add(l, "other", 1)
      accepted = meaning[f] ~ /^(magic word|command [0-9]+)/
      add(l, "false_accepts", accepted)
      verdict = accepted ? "false accept" : "rejected"
    } else {
      add(l, "spoken", 1)
      sentence_ok = heard[f] == spoken[f]
      command_ok = command_of(meaning[f]) == command_of(expected[f])
      exact_ok = meaning[f] == expected[f]
      add(l, "sentence_ok", sentence_ok); add(l, "command_ok", command_ok); add(l, "exact_ok", exact_ok)
      verdict = sentence_ok ? "right" : exact_ok ? "words wrong, meaning right" : \
                command_ok ? "value wrong" : "command wrong"
    }
    print f, l, kind[f], spoken[f], expected[f], heard[f], meaning[f], verdict > scored
  }
  conditions[++condition_count] = "all"
  n = split(fields, field, " ")
  for (i = 1; i <= condition_count; ++i) {
    line = conditions[i]
    for (j = 1; j <= n; ++j) line = line OFS (stat[conditions[i], field[j]] + 0)
    print line
  }
}
