# shellcheck shell=bash disable=SC2154
# The recordings of real people the listening benchmark hears: their files,
# transcripts and the configuration made of them. Sourced by
# bench/listen/run.sh, which sets $work.
#
# Each set writes into its folder DIR:
#   sources.tsv     "NAME<TAB>FILE": where each recording comes from;
#   transcripts.tsv "NAME<TAB>WORDS<TAB>SPEAKER", WORDS lower case;
#   config.cfg      a magic word and the set's commands.
# Then set_renditions makes renditions.tsv from them, as corpus.sh's
# renditions does for the synthesised corpus.

testdata_dir=/usr/share/pocketsphinx/test/data
# A sentence of more words than a command may hold is heard as other speech.
command_words_max=5

# Debian's pocketsphinx-testdata: the speech recordings whose transcripts
# the package holds (cards/*.wav with cards.transcription, the LibriVox
# sentences with theirs), goforward.raw (the sentence its test expects) and
# tidigits/dhd.2934z.raw (the digits its name spells, z standing for zero,
# as the package's TIDIGITS transcripts spell them). numbers.raw and
# something.raw are left out: no transcript of theirs could be found.
testdata_set() {
  local dir=$1
  {
    awk -v data="$testdata_dir" '{ name = $NF; gsub(/[()]/, "", name); sub(/^<s> */, ""); sub(/ *<\/s>.*$/, "")
        printf "cards-%s\t%s\tcards\t%s/cards/%s.wav\n", name, tolower($0), data, name }' \
      "$testdata_dir/cards/cards.transcription"
    printf 'goforward\tgo forward ten meters\tgoforward\t%s/goforward.raw\n' "$testdata_dir"
    printf 'tidigits-dhd-2934z\ttwo nine three four zero\ttidigits dhd\t%s/tidigits/dhd.2934z.raw\n' "$testdata_dir"
    awk -v data="$testdata_dir" '{ name = $NF; gsub(/[()]/, "", name); sub(/^<s> */, ""); sub(/ *<\/s>.*$/, "")
        short = name; sub(/^.*-/, "", short)
        printf "librivox-%s\t%s\tlibrivox\t%s/librivox/%s.wav\n", short, tolower($0), data, name }' \
      "$testdata_dir/librivox/transcription"
  } > "$dir/all.tsv"
  awk -F'\t' '{ gsub(/  +/, " ", $2); print $1 "\t" $2 "\t" $3 }' OFS='\t' "$dir/all.tsv" > "$dir/transcripts.tsv"
  cut -f1,4 "$dir/all.tsv" > "$dir/sources.tsv"
  rm "$dir/all.tsv"
  # The commands: every sentence short enough, once, in the order met.
  {
    printf '__MAGIC WORD:\ncomputer\n'
    awk -F'\t' -v max="$command_words_max" 'split($2, w, " ") <= max && !seen[$2]++ {
        printf "__COMMAND%d:\n%s\n", ++n, $2 }' "$dir/transcripts.tsv"
  } > "$dir/config.cfg"
}

# The Free Spoken Digit Dataset in FOLDER ({digit}_{speaker}_{index}.wav,
# 8 kHz): the recordings with index below INDICES of every digit and every
# speaker found there; JARVIS and the ten digits as ten commands.
fsdd_set() {
  local dir=$1 folder=$2 indices=$3 speakers n=0 d
  speakers=$(find "$folder" -maxdepth 1 -name '[0-9]_*_*.wav' -printf '%f\n' | cut -d_ -f2 | sort -u)
  [ -n "$speakers" ] || die "no {digit}_{speaker}_{index}.wav recordings in $folder"
  awk -v speakers="$speakers" -v indices="$indices" -v folder="$folder" 'BEGIN {
      split("zero one two three four five six seven eight nine", word, " ")
      n = split(speakers, speaker, "\n")
      for (d = 0; d <= 9; ++d) for (s = 1; s <= n; ++s) for (i = 0; i < indices; ++i) {
        name = d "_" speaker[s] "_" i
        printf "fsdd-%s\t%s\t%s\t%s/%s.wav\n", name, word[d + 1], speaker[s], folder, name
      }
    }' > "$dir/all.tsv"
  cut -f1-3 "$dir/all.tsv" > "$dir/transcripts.tsv"
  cut -f1,4 "$dir/all.tsv" > "$dir/sources.tsv"
  rm "$dir/all.tsv"
  {
    printf '__MAGIC WORD:\njarvis\n'
    for d in zero one two three four five six seven eight nine; do printf '__COMMAND%d:\n%s\n' "$((++n))" "$d"; done
  } > "$dir/config.cfg"
}

# renditions.tsv of a real set: "NAME<TAB>KIND<TAB>WORDS<TAB>EXPECTED<TAB>
# SPEAKER<TAB>-", a sentence that is a command of SENTENCES (the set's
# sentences.tsv) of kind "command", any other "other" (expected "nothing").
set_renditions() {
  local dir=$1
  awk -F'\t' 'FNR == NR { meaning[tolower($2)] = $1; next }
    { kind = ($2 in meaning) ? "command" : "other"
      print $1, kind, $2, (kind == "command" ? meaning[$2] : "nothing"), $3, "-" }' OFS='\t' \
    "$dir/sentences.tsv" "$dir/transcripts.tsv"
}
