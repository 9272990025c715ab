# What the configuration makes of a heard word sequence, for a recognizer that
# gives only words (the peer): reads "ID<TAB>WORDS" lines and prints
# "ID<TAB>WORDS<TAB>MEANING", WORDS upper case with single blanks, MEANING
# "magic word", "command N", "command N, value V" or "nothing" (a sequence
# that is no whole sentence of the configuration).
#   awk -F'\t' -v sentences=SENTENCES.tsv -v extensions=DIR -f meaning.awk
# SENTENCES.tsv has "MEANING<TAB>PATTERN" lines in the order they are tried
# (magic words first, then the commands); a pattern word <KEY> stands for the
# rule of extensions/KEY.txt of the pack source: its body (one token a line:
# a word or | ( ) [ ], up to @END), then "WORD VALUE" lines. A number is the
# sum of its word values, a value of 100 or more multiplying what came
# before it ("two hundred five" = 2 * 100 + 5).

function load_rule(key,    file, line, in_values, regex, token) {
  if (key in rule) return
  file = extensions "/" key ".txt"
  regex = ""
  in_values = 0
  while ((getline line < file) > 0) {
    sub(/\r$/, "", line)
    if (line ~ /^[ \t]*#/ || line ~ /^[ \t]*$/) continue
    if (line ~ /^@END/) { in_values = 1; continue }
    split(line, token, /[ \t]+/)
    if (in_values) { value[key, toupper(token[1])] = token[2] + 0; continue }
    if (token[1] == "(") regex = regex "("
    else if (token[1] == ")") regex = regex ")"
    else if (token[1] == "[") regex = regex "("
    else if (token[1] == "]") regex = regex ")?"
    else if (token[1] == "|") regex = regex "|"
    else regex = regex " " toupper(token[1])
  }
  close(file)
  if (regex == "") { print "meaning.awk: no rule in " file > "/dev/stderr"; exit 2 }
  rule[key] = "(" regex ")"
}

# One pattern as an anchored regular expression over " WORD WORD ..."; notes
# where its extension stands (words before and after it) for the value.
function compile(i, pattern,    n, w, j, regex, key) {
  n = split(pattern, w, / +/)
  regex = "^"
  key = ""
  for (j = 1; j <= n; ++j) {
    if (w[j] ~ /^<.+>$/) {
      key = substr(w[j], 2, length(w[j]) - 2)
      load_rule(key)
      regex = regex rule[key]
      key_before[i] = j - 1
      key_after[i] = n - j
    } else {
      regex = regex " " toupper(w[j])
    }
  }
  sentence_regex[i] = regex "$"
  sentence_key[i] = key
}

function number_value(key, words, first, last,    j, v, total) {
  total = 0
  for (j = first; j <= last; ++j) {
    v = value[key, words[j]]
    if (v >= 100 && total > 0) total *= v
    else total += v
  }
  return total
}

function meaning_of(heard,    i, words, n) {
  if (heard == "") return "nothing"
  for (i = 1; i <= count; ++i) {
    if ((" " heard) !~ sentence_regex[i]) continue
    if (sentence_key[i] == "") return sentence_meaning[i]
    n = split(heard, words, " ")
    return sentence_meaning[i] ", value " \
      number_value(sentence_key[i], words, key_before[i] + 1, n - key_after[i])
  }
  return "nothing"
}

BEGIN {
  FS = OFS = "\t"
  count = 0
  while ((getline line < sentences) > 0) {
    split(line, field, "\t")
    sentence_meaning[++count] = field[1]
    compile(count, field[2])
  }
  close(sentences)
  if (count == 0) { print "meaning.awk: no sentences in " sentences > "/dev/stderr"; exit 2 }
}

{
  heard = toupper($2)
  gsub(/[ \t]+/, " ", heard)
  sub(/^ /, "", heard)
  sub(/ $/, "", heard)
  print $1, heard, meaning_of(heard)
}
