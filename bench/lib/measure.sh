# shellcheck shell=bash disable=SC2154
# Measuring: which files a run reads and writes, the timed runs and the
# instruction counts with their breakdown by stage. Sourced by
# bench/run-benchmark.sh, which sets $work and $run_timer.

# Runs COMMAND... under strace and writes to OUT the files it opened for
# reading that lie in PACK_DIR, unique, in the order first opened.
trace_pack_files_read() {
  local pack_dir=$1 out=$2; shift 2
  local log="$out.strace"
  strace -f -qq -e trace=openat -o "$log" "$@" >/dev/null
  local pack_real
  pack_real=$(realpath "$pack_dir")
  awk -F'"' '/openat\(/ && /O_RDONLY/ && !/O_DIRECTORY/ && !/= -1/ { print $2 }' "$log" |
    while read -r path; do realpath -m -- "$path"; done |
    awk -v dir="$pack_real/" 'index($0, dir) == 1 && !seen[$0]++' > "$out"
}

# The floor of a run: read the files given, then copy a finished package into
# the fresh output directory. Prints the command as run_timer arguments.
#   floor_command PACKAGE_DIR DESTINATION FILE...
floor_command() {
  local package=$1 destination=$2; shift 2
  printf '%s\0' sh -c 'p=$1 d=$2; shift 2; cat -- "$@" >/dev/null && cp -R -- "$p" "$d"' floor \
    "$package" "$destination" "$@"
}

# The flush of a package to the device: runs COMMAND... ROUNDS times under
# strace and prints, per round, the number of fsync calls and their summed
# time in milliseconds (strace -T), one round per line.
#   flush_rounds ROUNDS LOG_PREFIX COMMAND...
flush_rounds() {
  local rounds=$1 prefix=$2; shift 2
  local round
  for round in $(seq 1 "$rounds"); do
    strace -f -qq -T -e trace=fsync -o "$prefix.$round" "$@" >/dev/null
    awk -F'<' '/fsync\(/ { n++; sub(/>.*/, "", $NF); total += $NF } END { printf "%d %.3f\n", n, total * 1000 }' \
      "$prefix.$round"
  done
}

# Field of a run_timer "stat" line: runs, wall_med, wall_min, wall_max,
# cpu_med, rss_med, rss_max.
stat_of() {
  local file=$1 label=$2 field=$3 column
  case "$field" in
    runs) column=3 ;; wall_med) column=4 ;; wall_min) column=5 ;; wall_max) column=6 ;;
    cpu_med) column=7 ;; rss_med) column=8 ;; rss_max) column=9 ;;
    *) die "stat_of: unknown field $field" ;;
  esac
  awk -F'\t' -v l="$label" -v c="$column" '$1 == "stat" && $2 == l { print $c }' "$file"
}

# "MEDIAN MIN MAX" of the per-round wall-time ratio A/B, then the same of the
# CPU-time ratio.
pair_of() {
  awk -F'\t' -v a="$2" -v b="$3" '$1 == "pair" && $2 == a && $3 == b { print $4, $5, $6, $7, $8, $9 }' "$1"
}

# Runs COMMAND... under callgrind into $work/callgrind/NAME.out; prints the
# total instruction count.
callgrind_run() {
  local name=$1; shift
  mkdir -p "$work/callgrind"
  local out="$work/callgrind/$name.out"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>"$work/callgrind/$name.log" ||
    die "callgrind run $name failed (see $work/callgrind/$name.log)"
  callgrind_total "$name"
}

callgrind_total() {
  awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind/$1.out"
}

# "COUNT<TAB>FUNCTION" for every function of a callgrind profile, exclusive
# (self) or inclusive counts, largest first; FUNCTION without its file and
# object.
callgrind_functions() {
  local name=$1 mode=$2
  local inclusive=no
  [ "$mode" = inclusive ] && inclusive=yes
  callgrind_annotate --inclusive="$inclusive" --threshold=100 "$work/callgrind/$name.out" 2>/dev/null |
    awk '/^-+$/ { rule++ } rule < 5 { next }
         match($0, /^ *[0-9,]+ \( *[0-9.]+%\) +/) {
           count = $1; gsub(/,/, "", count)
           rest = substr($0, RLENGTH + 1)
           sub(/ \[[^][]*\]$/, "", rest)
           sub(/^[^:]*:/, "", rest)
           print count "\t" rest
         }'
}

# Counts of every stage of bench/lib/stages.tsv for a profile, one
# "KEY<TAB>COUNT" line each (no line when the stage's function is absent).
callgrind_stages() {
  local name=$1
  callgrind_functions "$name" inclusive > "$work/callgrind/$name.inclusive"
  awk -F'\t' 'FNR == 1 { ++file }
              file == 1 { if ($0 !~ /^#/ && NF >= 4) { key[++n] = $1; pattern[n] = $4 } next }
              { for (i = 1; i <= n; ++i) if (!(key[i] in found) && $2 ~ pattern[i]) { found[key[i]] = $1 } }
              END { for (i = 1; i <= n; ++i) if (key[i] in found) print key[i] "\t" found[key[i]] }' \
    "$bench_dir/lib/stages.tsv" "$work/callgrind/$name.inclusive"
}

# A function name made short enough for a table: std::string for the long
# spelling, no ABI tags, at most 110 characters.
short_function() {
  sed -e 's/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g' \
      -e 's/std::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g' \
      -e 's/std::vector<std::string, std::allocator<std::string > >/std::vector<std::string>/g' \
      -e 's/std::char_traits<char>/traits/g' -e 's/\[abi:cxx11\]//g' \
      -e 's/(anonymous namespace)/(anon)/g' -e 's/18446744073709551615ul/dyn/g' \
      -e 's/^\(.\{107\}\).\{4,\}$/\1.../' -e 's/|/\\|/g'
}
