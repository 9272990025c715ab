# shellcheck shell=bash disable=SC2154
# Inputs the benchmark makes for itself: dictionary subsets and the packs
# built from them, configurations with fewer commands, the JSGF grammar of the
# peers and a silent recording. Sourced by bench/run-benchmark.sh, which sets
# $work, $packbuild and $pack_source.

# "SECTION<TAB>LINE" for each line of a configuration file that is neither a
# comment nor blank nor a section key; sections are upper-cased.
config_entries() {
  awk '{ sub(/\r$/, ""); sub(/^[ \t]+/, ""); sub(/[ \t]+$/, "") }
       /^#/ || $0 == "" { next }
       /^__/ { section = toupper($0); next }
       { print section "\t" $0 }' "$1"
}

# The lower-case words a configuration and the pack source need in any pack:
# command and magic words, every magic word's variants, the extension words.
required_words() {
  local cfg
  {
    for cfg in "$@"; do config_entries "$cfg" | cut -f2 | tr -s ' \t' '\n'; done
    grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*vowels[[:space:]]' "$pack_source/magic_words.txt" |
      tr -s ' \t' '\n' | grep -v -x -e by-ear -e candidate
    for f in "$pack_source"/extensions/*.txt; do
      sed -n '/^@END/q;/^[[:space:]]*#/d;p' "$f"
    done
  } | tr '[:upper:]' '[:lower:]' | grep -E '^[a-z]' | sort -u
}

# Writes to OUT the pronunciations of WORDS words of the dictionary DICT: every
# word of REQUIRED_FILE that the dictionary has, the rest taken at even steps
# through the dictionary; each word keeps all its pronunciations.
make_subset_dictionary() {
  local dict=$1 words=$2 required_file=$3 out=$4
  awk -v want="$words" '
    function base(w) { sub(/\([0-9]+\)$/, "", w); return w }
    FNR == 1 { ++file }
    file == 1 { required[$1] = 1; next }
    /^;;;/ || NF == 0 { next }
    file == 2 {
      b = base($1)
      if (b in seen) next
      seen[b] = 1
      if (b in required) { keep[b] = 1; kept++ } else others[++n_others] = b
      next
    }
    !picked {
      picked = 1
      k = want - kept; if (k < 0) k = 0; if (k > n_others) k = n_others
      for (j = 0; j < n_others; ++j) {
        if (int((j + 1) * k / n_others) > int(j * k / n_others)) keep[others[j + 1]] = 1
      }
    }
    base($1) in keep { print }
  ' "$required_file" "$dict" "$dict" > "$out"
}

# Builds into PACK_DIR the pack of the English pack source with a dictionary
# of WORDS words; prints "WORDS PRONUNCIATIONS" as the pack builder counted them.
make_subset_pack() {
  local words=$1 dict=$2 required_file=$3 pack_dir=$4
  local src="$work/sources/$words"
  rm -rf "$src" "$pack_dir"
  mkdir -p "$work/sources"
  cp -R "$pack_source" "$src"
  make_subset_dictionary "$dict" "$words" "$required_file" "$work/sources/$words.dict"
  echo "$work/sources/$words.dict" > "$src/dictionary_import.txt"
  "$packbuild" "$src" "$pack_dir" > "$work/sources/$words.log" ||
    die "the pack of $words words did not build (see $work/sources/$words.log)"
  sed -n 's/.*imported \([0-9]*\) words with \([0-9]*\) pronunciations.*/\1 \2/p' "$work/sources/$words.log"
}

# Writes to OUT the configuration IN with its first COUNT commands only.
make_command_config() {
  local count=$1 in=$2 out=$3
  awk -v count="$count" '
    /^__COMMAND[0-9]+:/ { n = $0; gsub(/[^0-9]/, "", n); skip = (n + 0 > count) }
    /^__/ && !/^__COMMAND[0-9]+:/ { skip = 0 }
    !skip { print }' "$in" > "$out"
}

# Writes to OUT the configuration's magic words (with all their variants) and
# commands as a JSGF grammar: one public rule, a magic word then a command;
# each extension key of the commands becomes a rule of the extension's words.
make_jsgf() {
  local cfg=$1 out=$2
  local entries magic_alternatives command_alternatives key rules=""
  entries=$(config_entries "$cfg")
  magic_alternatives=$(
    awk -F'\t' '$1 == "__MAGIC WORD:" { print toupper($2) }' <<< "$entries" |
      while read -r magic; do
        # A magic word whose decoys the pack builder chooses by ear lists
        # none in the source: the peer then hears the magic word alone.
        awk -v m="$magic" '$1 == m { for (i = 1; i <= NF; ++i) if ($i != "by-ear" && $i != "candidate") print $i }' \
          "$pack_source/magic_words.txt"
      done | tr '[:upper:]' '[:lower:]' | paste -sd'|' | sed 's/|/ | /g')
  command_alternatives=$(awk -F'\t' '$1 ~ /^__COMMAND[0-9]+:$/ { print $2 }' <<< "$entries" |
    tr '[:upper:]' '[:lower:]')
  while read -r key _; do
    case "$key" in ''|'#'*) continue ;; esac
    local lower=${key,,}
    grep -qw "$lower" <<< "$command_alternatives" || continue
    command_alternatives=$(sed "s/\\b$lower\\b/<$lower>/g" <<< "$command_alternatives")
    rules+="<$lower> = $(sed -n '/^@END/q;/^[[:space:]]*#/d;p' "$pack_source/extensions/$key.txt" |
      tr '[:upper:]' '[:lower:]' | paste -sd' ');"$'\n'
  done < "$pack_source/extensions.txt"
  {
    echo '#JSGF V1.0;'
    echo 'grammar commands;'
    printf '%s' "$rules"
    echo "<magic> = $magic_alternatives;"
    echo "public <command> = <magic> ( $(paste -sd'|' <<< "$command_alternatives" | sed 's/|/ | /g') );"
  } > "$out"
}

# A little-endian integer of BYTES bytes, as raw bytes.
le_bytes() {
  local value=$1 bytes=$2 i
  for ((i = 0; i < bytes; ++i)); do
    printf "\\x$(printf %02x $(((value >> (8 * i)) & 255)))"
  done
}

# Writes SECONDS seconds of silence as a 16 kHz 16-bit mono WAV file.
write_silent_wav() {
  local out=$1 seconds=$2
  local data=$((seconds * 16000 * 2))
  {
    printf 'RIFF'; le_bytes $((36 + data)) 4; printf 'WAVEfmt '
    le_bytes 16 4; le_bytes 1 2; le_bytes 1 2; le_bytes 16000 4; le_bytes 32000 4; le_bytes 2 2; le_bytes 16 2
    printf 'data'; le_bytes "$data" 4
    head -c "$data" /dev/zero
  } > "$out"
}
