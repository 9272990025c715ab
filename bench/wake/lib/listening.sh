# shellcheck shell=bash disable=SC2154
# The listener over one magic word's packages, the fuzzy values in order.
# Sourced by bench/wake/run.sh, which sets $work, $listener, $fuzzy_values and
# the rest.
#
# A higher fuzzy value only adds decoys to the package's network: the
# sentences of the value below are all still there, with the same scores. So
# a recording that the value below heard as something other than the magic
# word (a command, a decoy, nothing) cannot wake the higher one: the sentence
# that beat the magic word is still there to beat it. Only the beam's pruning
# could make a difference, where a decoy raises the best score early on.
# -z 0 therefore hears all the speech without the magic word, and each higher
# value only the part of it that woke the value below; the magic word's own
# recordings are heard at every value. check_nesting measures what the
# shortcut changes: one package heard on all the speech as well.

# One listener process over the files of LIST (paths below $work) with the
# package of DIR: DIR/results.tsv "FILE<TAB>WORDS<TAB>MEANING". On failure
# DIR/failed says why.
listen_to() {
  local dir=$1 list=$2 files
  mapfile -t files < "$list"
  (cd "$work" && nice /usr/bin/time -f '%e\t%M\t%U\t%S' -o "$dir/listener.time" \
     "$listener" --json "$dir/package" "${files[@]}") > "$dir/listener.jsonl" 2> "$dir/listener.log" ||
    { echo "the listener failed (see $dir/listener.log)" > "$dir/failed"; return 1; }
  jq -r '[.file, (if (.words | type) == "array" then (.words | join(" ")) else (.words // "") end), .meaning] | @tsv' \
    "$dir/listener.jsonl" > "$dir/results.tsv" 2> "$dir/jq.log" ||
    { echo "the listener's output is not one JSON object a line (see $dir/listener.jsonl)" > "$dir/failed"; return 1; }
}

# The files of RESULTS heard as the magic word itself.
woken_files() { awk -F'\t' '$3 == "magic word" { print $1 }' "$1"; }

# Every fuzzy value of PACK's WORD in order; each package's heard.txt lists
# the files given to the listener.
listen_word() {
  local p=$1 word=$2 z dir below=""
  for z in "${fuzzy_values[@]}"; do
    dir=$work/packages/$p/$word/z$z
    {
      awk -F'\t' -v w="$word" '$2 == w { print $1 }' "$work/positives.tsv"
      if [ -z "$below" ]; then cut -f1 "$work/negatives.tsv"
      else woken_files "$below/results.tsv" | grep -vxF -f <(cut -f1 "$work/positives.tsv") || true
      fi
    } > "$dir/heard.txt"
    listen_to "$dir" "$dir/heard.txt" || return
    below=$dir
  done
}

# The shortcut's check: PACK's WORD at fuzzy Z heard on all the speech
# without the magic word too (in zZ-all). Prints "WORD<TAB>Z<TAB>FILES<TAB>
# WAKES_NESTED<TAB>WAKES_ALL<TAB>DIFFERENT": the files whose waking differs.
check_nesting() {
  local p=$1 word=$2 z=$3 dir=$work/packages/$1/$2/z$3-all
  mkdir -p "$dir"
  cp -r "$work/packages/$p/$word/z$z/package" "$dir/package"
  cut -f1 "$work/negatives.tsv" > "$dir/heard.txt"
  listen_to "$dir" "$dir/heard.txt" || die "$(cat "$dir/failed")"
  awk -F'\t' -v OFS='\t' -v w="$word" -v z="$z" 'FILENAME == ARGV[1] { nested[$1] = 1; next }
    FILENAME == ARGV[2] { negative[$1] = 1; next }
    { ++files; all = $3 == "magic word"; n = ($1 in nested); wakes_all += all; wakes_nested += n; different += (all != n) }
    END { print w, z, files + 0, wakes_nested + 0, wakes_all + 0, different + 0 }' \
    <(woken_files "$work/packages/$p/$word/z$z/results.tsv") "$work/negatives.tsv" "$dir/results.tsv"
}
