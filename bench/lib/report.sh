# shellcheck shell=bash disable=SC2154
# Writing the results: the machine's description, the markdown tables and
# the plot. Sourced by bench/run-benchmark.sh, which sets the variables named
# below ($work, $results_dir, ...).

machine_table() {
  local cpu cores memory os compiler
  cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1)
  cores=$(nproc)
  memory=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
  os="$(. /etc/os-release && echo "$PRETTY_NAME"), kernel $(uname -r)"
  compiler=$("$(sed -n 's/^CMAKE_CXX_COMPILER:FILEPATH=//p' "$build/CMakeCache.txt")" --version | head -1)
  echo "| | |"
  echo "|---|---|"
  echo "| CPU | ${cpu:-unknown} |"
  echo "| Cores | $cores ($(lscpu 2>/dev/null | sed -n 's/^Thread(s) per core: *//p') thread(s) per core) |"
  echo "| Memory | $memory |"
  echo "| OS | $os |"
  echo "| C++ compiler | $compiler; build type Release ($(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:STRING=//p' "$build/CMakeCache.txt")) |"
  echo "| Build tools | $(cmake --version | head -1), ninja $(ninja --version) |"
  echo "| Measuring tools | $(valgrind --version), $(strace -V | head -1 | sed 's/ -- version//'), gnuplot $(package_version gnuplot-nox) |"
  echo "| Peers (Debian packages) | sphinxbase-utils $(package_version sphinxbase-utils), pocketsphinx $(package_version pocketsphinx), pocketsphinx-en-us $(package_version pocketsphinx-en-us) |"
  echo "| Load average (1, 5, 15 min) | $load_start at the start, $load_end at the end |"
}

# One row of the whole-run table for LABEL of the main timing.
timing_row() {
  local label=$1 what=$2 reference=$3
  local t="$work/timing-main.tsv"
  local wall min max cpu rss ratio_text="–"
  wall=$(stat_of "$t" "$label" wall_med); min=$(stat_of "$t" "$label" wall_min)
  max=$(stat_of "$t" "$label" wall_max); cpu=$(stat_of "$t" "$label" cpu_med)
  rss=$(stat_of "$t" "$label" rss_max)
  [ -n "$wall" ] || return 0
  if [ -n "$reference" ]; then
    ratio_text=$(ratio "$wall" "$(stat_of "$t" "$reference" wall_med)")
  fi
  printf '| `%s` | %s | %.1f | %.1f – %.1f | %.1f | %s | %s |\n' \
    "$label" "$what" "$wall" "$min" "$max" "$cpu" "$(kib_to_mib "$rss")" "$ratio_text"
}

pair_row() {
  local file=$1 a=$2 b=$3 what=$4 target=${5:-}
  local median min max cpu_median cpu_min cpu_max
  read -r median min max cpu_median cpu_min cpu_max < <(pair_of "$file" "$a" "$b") || return 0
  [ -n "$median" ] || return 0
  printf '| %s | %.2f | %.2f – %.2f | %.2f | %.2f – %.2f | %s |\n' "$what" "$median" "$min" "$max" \
    "$cpu_median" "$cpu_min" "$cpu_max" "${target:-–}"
}

# Stage rows: LABEL, then a column of counts per profile name given, and
# each count's share of the first profile's total.
stage_table() {
  local names=("$@") name
  declare -A counts
  for name in "${names[@]}"; do
    while IFS=$'\t' read -r key count; do counts["$name.$key"]=$count; done < "$work/callgrind/$name.stages"
  done
  printf '| Stage |'; for name in "${names[@]}"; do printf ' %s (M) | share |' "$name"; done; echo
  printf '|---|'; for name in "${names[@]}"; do printf -- '---:|---:|'; done; echo
  local key label depth indent
  while IFS=$'\t' read -r key label depth _; do
    case "$key" in ''|'#'*) continue ;; esac
    case "$depth" in
      x) indent="(all stages) " ;; 0) indent="" ;;
      *) indent=$(printf '%*s' $(((depth - 1) * 2)) '' | sed 's/ /\&nbsp;/g') ;;
    esac
    printf '| %s%s |' "$indent" "$label"
    for name in "${names[@]}"; do
      local c=${counts["$name.$key"]:-} total
      total=$(callgrind_total "$name")
      if [ -n "$c" ]; then printf ' %s | %s%% |' "$(millions "$c")" "$(awk -v a="$c" -v b="$total" 'BEGIN { printf "%.1f", 100 * a / b }')"
      else printf ' – | – |'; fi
    done
    echo
    if [ "$key" = package ]; then
      printf '| rest of the run (configuration read, lists freed at the end, ...) |'
      for name in "${names[@]}"; do
        local rest total
        total=$(callgrind_total "$name")
        rest=$(awk -F'\t' '$1 == "main" { m = $2 } $1 ~ /^(inputs|grammar|netcomp|bootread|cmdfile|package)$/ { s += $2 }
                          END { print m - s }' "$work/callgrind/$name.stages")
        printf ' %s | %s%% |' "$(millions "$rest")" "$(awk -v a="$rest" -v b="$total" 'BEGIN { printf "%.1f", 100 * a / b }')"
      done
      echo
      printf '| process start and exit, outside main() |'
      for name in "${names[@]}"; do
        local outside total
        total=$(callgrind_total "$name")
        outside=$((total - ${counts["$name.main"]:-0}))
        printf ' %s | %s%% |' "$(millions "$outside")" "$(awk -v a="$outside" -v b="$total" 'BEGIN { printf "%.1f", 100 * a / b }')"
      done
      echo
    fi
  done < "$bench_dir/lib/stages.tsv"
}

top_functions_table() {
  local name=$1 count=$2 total rank=0
  total=$(callgrind_total "$name")
  echo "| # | Function (self instructions) | M | share |"
  echo "|---:|---|---:|---:|"
  callgrind_functions "$name" exclusive | head -n "$count" | while IFS=$'\t' read -r c function; do
    rank=$((rank + 1))
    printf '| %d | `%s` | %s | %s%% |\n' "$rank" "$(short_function <<< "$function")" "$(millions "$c")" \
      "$(awk -v a="$c" -v b="$total" 'BEGIN { printf "%.1f", 100 * a / b }')"
  done
}

# The plot of both sweeps: wall and CPU time and instructions against the dictionary
# size and against the number of commands.
write_plot() {
  local png=$1
  gnuplot <<GNUPLOT
set terminal pngcairo size 1400,560 font "DejaVu Sans,11"
set output "$png"
set multiplot layout 1,2 title "voderurodazeze on the English pack (largest configuration, -z 7): medians of $sweep_runs runs"
set grid
set key top left
set ytics nomirror
set y2tics
set ylabel "time (ms)"
set y2label "instructions (millions)"
set yrange [0:*]
set y2range [0:*]
set xlabel "dictionary size (thousands of words)"
plot "$work/sweep-dictionary.dat" using (\$1/1000):3 with linespoints lw 2 pt 7 title "compiler, wall", \
     "" using (\$1/1000):6 with linespoints lw 2 pt 6 title "compiler, CPU", \
     "" using (\$1/1000):4 with linespoints lw 2 pt 5 title "floor (cat + cp), wall", \
     "" using (\$1/1000):5 axes x1y2 with linespoints lw 2 pt 9 dt 2 title "compiler, instructions"
set xlabel "commands"
set key bottom right
plot "$work/sweep-commands.dat" using 1:3 with linespoints lw 2 pt 7 title "compiler, wall", \
     "" using 1:6 with linespoints lw 2 pt 6 title "compiler, CPU", \
     "" using 1:4 with linespoints lw 2 pt 5 title "floor (cat + cp), wall", \
     "" using 1:5 axes x1y2 with linespoints lw 2 pt 9 dt 2 title "compiler, instructions"
unset multiplot
GNUPLOT
}

# Stage count of profile NAME ("" when the stage's function is absent).
stage_count() { awk -F'\t' -v k="$2" '$1 == k { print $2 }' "$work/callgrind/$1.stages"; }

# "KEY<TAB>LABEL<TAB>EXPONENT" of every stage between two profiles of the
# dictionary sweep: the growth exponent e of count ~ words^e.
growth_exponents() {
  local a=$1 b=$2 words_a=$3 words_b=$4
  local key label depth ca cb
  while IFS=$'\t' read -r key label depth _; do
    case "$key" in ''|'#'*) continue ;; esac
    ca=$(stage_count "$a" "$key"); cb=$(stage_count "$b" "$key")
    [ -n "$ca" ] && [ -n "$cb" ] || continue
    printf '%s\t%s\t%s\n' "$key" "$label" \
      "$(awk -v ca="$ca" -v cb="$cb" -v wa="$words_a" -v wb="$words_b" \
          'BEGIN { if (ca <= 0 || cb <= 0) print "n/a"; else printf "%.2f", log(cb / ca) / log(wb / wa) }')"
  done < "$bench_dir/lib/stages.tsv"
}

# The sweep's sizes: the middle, the upper and the last (whole) one.
sweep_points() {
  local sizes=() all_words=() size words prons
  while read -r size words prons; do sizes+=("$size"); all_words+=("$words"); done < "$work/sweep-dictionary.sizes"
  local n=${#sizes[@]}
  for i in $((n - 4)) $((n - 3)) $((n - 1)); do echo "${sizes[$i]} ${all_words[$i]}"; done
}

# Growth exponents of every stage from the middle and from the upper size of
# the dictionary sweep to the whole dictionary.
compute_growth() {
  local points mid_size mid_words upper_size upper_words last_size last_words
  mapfile -t points < <(sweep_points)
  read -r mid_size mid_words <<< "${points[0]}"
  read -r upper_size upper_words <<< "${points[1]}"
  read -r last_size last_words <<< "${points[2]}"
  growth_exponents "d$mid_size" "d$last_size" "$mid_words" "$last_words" > "$work/growth-mid.tsv"
  growth_exponents "d$upper_size" "d$last_size" "$upper_words" "$last_words" > "$work/growth-upper.tsv"
}

dictionary_sweep_tables() {
  local t="$work/timing-dictionary.tsv" size words prons bytes wall floor rss instructions
  echo "| Words | Pronunciations | Pack bytes read | Wall median (ms) | Floor median (ms) | Run / floor (median of rounds) | CPU median (ms) | Peak RSS (MiB) | Instructions (M) | Instructions per word |"
  echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  while read -r size words prons; do
    bytes=$(cat "$work/packs/$size.bytes-read")
    wall=$(stat_of "$t" "d$size" wall_med); floor=$(stat_of "$t" "f$size" wall_med)
    rss=$(stat_of "$t" "d$size" rss_max); instructions=$(callgrind_total "d$size")
    read -r pair_median _ < <(pair_of "$t" "d$size" "f$size")
    printf '| %s | %s | %s | %.1f | %.1f | %.1f | %.1f | %s | %s | %.0f |\n' "$(grouped "$words")" "$(grouped "$prons")" \
      "$(grouped "$bytes")" "$wall" "$floor" "$pair_median" "$(stat_of "$t" "d$size" cpu_med)" "$(kib_to_mib "$rss")" \
      "$(millions "$instructions")" "$(awk -v i="$instructions" -v w="$words" 'BEGIN { print i / w }')"
  done < "$work/sweep-dictionary.sizes"
  echo
  echo "Instructions (millions) of each stage by dictionary size, and the growth exponent e"
  echo "(instructions ~ words^e; 1 is linear, 0 a fixed cost) over the two upper ranges:"
  echo
  local sizes=() all_words=() points mid_words upper_words last_words
  while read -r size words prons; do sizes+=("$size"); all_words+=("$words"); done < "$work/sweep-dictionary.sizes"
  mapfile -t points < <(sweep_points)
  mid_words=${points[0]#* }; upper_words=${points[1]#* }; last_words=${points[2]#* }
  printf '| Stage |'; for w in "${all_words[@]}"; do printf ' %s |' "$(grouped "$w")"; done
  printf ' e, %s → %s | e, %s → %s |\n' "$(grouped "$mid_words")" "$(grouped "$last_words")" \
    "$(grouped "$upper_words")" "$(grouped "$last_words")"
  printf '|---|'; for w in "${all_words[@]}"; do printf -- '---:|'; done; echo '---:|---:|'
  local key label depth c
  while IFS=$'\t' read -r key label depth _; do
    case "$key" in ''|'#'*) continue ;; esac
    [ "$depth" = x ] && label="$label (all stages)"
    printf '| %s |' "$label"
    for size in "${sizes[@]}"; do
      c=$(stage_count "d$size" "$key")
      if [ -n "$c" ]; then printf ' %s |' "$(millions "$c")"; else printf ' – |'; fi
    done
    printf ' %s | %s |\n' "$(awk -F'\t' -v k="$key" '$1 == k { print $3 }' "$work/growth-mid.tsv")" \
      "$(awk -F'\t' -v k="$key" '$1 == k { print $3 }' "$work/growth-upper.tsv")"
  done < "$bench_dir/lib/stages.tsv"
}

command_sweep_table() {
  local t="$work/timing-commands.tsv" count used wall floor
  echo "| Commands | Words used | Wall median (ms) | Floor median (ms) | Run / floor (median of rounds) | Peak RSS (MiB) | Instructions (M) | Grammar generation (M) | Grammar parse, expansion and writers (M) |"
  echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  for count in "${command_counts[@]}"; do
    used=$(sed -n 's/^ *\([0-9]*\) words used.*/\1/p' "$work/packages/c$count.txt")
    wall=$(stat_of "$t" "c$count" wall_med); floor=$(stat_of "$t" "g$count" wall_med)
    read -r pair_median _ < <(pair_of "$t" "c$count" "g$count")
    local back_end
    back_end=$(( $(stage_count "c$count" parse) + $(stage_count "c$count" expand) + $(stage_count "c$count" netwrite) \
                 + $(stage_count "c$count" modelwrite) ))
    printf '| %s | %s | %.1f | %.1f | %.1f | %s | %s | %s | %s |\n' "$count" "$used" "$wall" "$floor" "$pair_median" \
      "$(kib_to_mib "$(stat_of "$t" "c$count" rss_max)")" "$(millions "$(callgrind_total "c$count")")" \
      "$(millions "$(stage_count "c$count" grammar)")" "$(millions "$back_end")"
  done
}

files_table() {
  local name=$1 cfg=$2 f
  echo "| File read | Bytes |"
  echo "|---|---:|"
  while read -r f; do printf '| `%s` | %s |\n' "$(basename "$f")" "$(grouped "$(stat -c %s "$f")")"; done < "$work/read-$name.txt"
  printf '| configuration `%s` | %s |\n' "$(basename "$cfg")" "$(grouped "$(stat -c %s "$cfg")")"
  printf '| **pack files, in all** | **%s** |\n' "$(grouped "$(cat "$work/bytes-read-$name")")"
}

written_table() {
  local size file total=0
  while IFS=$'\t' read -r size file; do
    printf '| `%s` | %s |\n' "$file" "$(grouped "$size")"
    total=$((total + size))
  done < "$work/written-$1.txt"
  printf '| **in all** | **%s** |\n' "$(grouped "$total")"
}

memory_row() {
  local name=$1 label=$2
  local bytes rss_kb target_bytes
  bytes=$(cat "$work/bytes-read-$name")
  rss_kb=$(stat_of "$work/timing-main.tsv" "$label" rss_max)
  target_bytes=$((2 * bytes + 16 * 1048576))
  printf '| %s | %s | %s MiB | %s MiB | %s MiB | %s | %s |\n' "$name" "$(grouped "$bytes")" "$(bytes_to_mib "$bytes")" \
    "$(kib_to_mib "$rss_kb")" "$(bytes_to_mib "$target_bytes")" "$(ratio $((rss_kb * 1024)) "$target_bytes")" \
    "$([ $((rss_kb * 1024)) -le "$target_bytes" ] && echo yes || echo no)"
}

# The flush of the largest configuration's package: fsync calls per run and
# their time, medians over the rounds (measured under strace, whose tracing
# the timed runs above do not carry).
flush_section() {
  local count ms
  count=$(awk '{ print $1 }' "$work/flush-largest.txt" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  ms=$(awk '{ print $2 }' "$work/flush-largest.txt" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  echo "Flush to the device: each run of the largest configuration calls fsync $count times (every"
  echo "package file before it is moved into place, then the output directory, and its parent when"
  echo "the run made it); those calls take $ms ms (median of $(wc -l < "$work/flush-largest.txt") rounds, timed"
  echo "by \`strace -T\`), inside the compiler's wall time above. The floor does not flush."
}

write_results() {
  [ "$quick" = yes ] || compute_growth
  results_head
  [ "$quick" = yes ] || results_sweeps
  results_peers
  results_compiled
  results_footer
}

results_footer() {
  cat <<EOT

## Running it

    bench/run-benchmark.sh                        # everything; writes bench/RESULTS.md
    bench/run-benchmark.sh --quick                # whole runs, memory, instructions only
    bench/run-benchmark.sh --compare OTHER_BINARY # this tree against another build, side by side

Raw timings (label, round, wall ms, CPU ms, peak RSS KiB, exit status):
[results/timings.tsv](results/timings.tsv).
EOT
}

# What the compiler printed for both configurations, and the recognition
# part of each compile report (boot5500.bin), which lists the commands.
results_compiled() {
  local name
  printf '\n## The two configurations compiled\n\n'
  printf 'Both compile on the English pack without error (exit status 0). What the compiler\n'
  printf 'printed, and the recognition part of the compile report in the package:\n'
  for name in largest everyday; do
    printf '\n<details><summary>%s configuration</summary>\n\n```\n' "$name"
    sed '/^[[:space:]]*$/d' "$work/run-$name.txt"
    echo
    sed -n '/Speech Recognition/,/^---/p' "$work/package-$name/boot5500.bin"
    printf '```\n\n</details>\n'
  done
}

results_head() {
  local t="$work/timing-main.tsv"
  local commit floor_ratio bytes rss_kb target_bytes growth_row=""
  commit=$(git -C "$root" rev-parse --short HEAD)
  git -C "$root" diff --quiet HEAD -- . ':!bench/RESULTS.md' ':!bench/results' 2>/dev/null ||
    commit="$commit with local changes"
  local cpu_floor_ratio
  read -r floor_ratio _ _ cpu_floor_ratio _ < <(pair_of "$t" vrz-largest floor-largest)
  bytes=$(cat "$work/bytes-read-largest"); rss_kb=$(stat_of "$t" vrz-largest rss_max)
  target_bytes=$((2 * bytes + 16 * 1048576))
  if [ "$quick" = no ]; then
    local worst
    worst=$(awk -F'\t' '$3 != "n/a" && (w == "" || $3 + 0 > w + 0) { w = $3; l = $2 } END { print w "\t" l }' \
      "$work/growth-mid.tsv")
    growth_row=$(printf '| no stage growing faster than linearly with the dictionary | steepest from %s words to the whole dictionary: %s, e = %s | e ≤ 1 (up to 1.1 counted as linear) | %s |' \
      "$(grouped "$(sweep_points | head -1 | cut -d' ' -f2)")" "$(cut -f2 <<< "$worst")" "$(cut -f1 <<< "$worst")" \
      "$(awk -v e="$(cut -f1 <<< "$worst")" 'BEGIN { print (e <= 1.1 ? "yes" : "no") }')")
  fi
  cat <<EOT
# Benchmark of the compiler on the English pack

Written by \`bench/run-benchmark.sh\` on $started, commit $commit. Each
timed command ran $runs times after one warm-up, in turn with the others
(round by round: A B C ... A B C ...), each into a fresh output directory;
times are medians, ratios are medians of the round-by-round ratios. The pack
files are in the page cache (warm runs). Instruction counts come from
valgrind's callgrind and barely move from run to run.

**The machine was shared and noisy while this ran** (other developers'
builds and tests on its $(nproc) cores; the load average is in the table
below): wall times are inflated and spread out (see min – max), and a run may
wait for a core, so its wall time can exceed its CPU time. Trust the ratios
and the instruction counts first; the wall-clock figures should be taken again
on a quiet machine.

## Machine

$(machine_table)

## Targets of issue 10

| Target | Measured | Limit | Met |
|---|---|---|---|
| whole run of the largest configuration against the floor | $(printf '%.1f' "$floor_ratio") × wall, $(printf '%.1f' "$cpu_floor_ratio") × CPU (medians of rounds) | 3 × | $(awk -v r="$floor_ratio" 'BEGIN { print (r <= 3 ? "yes" : "no") }') |
| peak memory of the largest configuration | $(kib_to_mib "$rss_kb") MiB | 2 × $(bytes_to_mib "$bytes") MiB + 16 MiB = $(bytes_to_mib "$target_bytes") MiB | $([ $((rss_kb * 1024)) -le "$target_bytes" ] && echo yes || echo no) |
$growth_row

## Whole runs, floors and peers

| Command | What it does | Wall median (ms) | Wall min – max (ms) | CPU median (ms) | Peak RSS (MiB) | Wall / compiler, largest |
|---|---|---:|---:|---:|---:|---:|
$(timing_row vrz-largest "compiler, largest configuration (\`largest.cfg\`, \`-z 7\`)" "")
$(timing_row floor-largest "floor of that run: \`cat\` of the files it reads, \`cp -R\` of its package" vrz-largest)
$(timing_row vrz-everyday "compiler, everyday configuration (\`everyday.cfg\`)" vrz-largest)
$(timing_row floor-everyday "floor of that run" vrz-largest)
$(timing_row sphinx_jsgf2fsg "peer: \`sphinx_jsgf2fsg\` compiles the 40 commands, as JSGF, into an FSG file" vrz-largest)
$(timing_row pocketsphinx "peer: \`pocketsphinx_continuous\` loads its English dictionary and model with that JSGF grammar" vrz-largest)
$([ -z "$compare" ] || timing_row other-largest "the other binary (\`--compare\`), largest configuration" vrz-largest)
$([ -z "$compare" ] || timing_row other-everyday "the other binary, everyday configuration" vrz-largest)

| Ratio (round by round) | Wall, median | Wall, min – max | CPU, median | CPU, min – max | Target |
|---|---:|---:|---:|---:|---|
$(pair_row "$t" vrz-largest floor-largest "compiler, largest / its floor" "≤ 3")
$(pair_row "$t" vrz-everyday floor-everyday "compiler, everyday / its floor")
$(pair_row "$t" vrz-largest sphinx_jsgf2fsg "compiler, largest / sphinx_jsgf2fsg")
$(pair_row "$t" vrz-largest pocketsphinx "compiler, largest / pocketsphinx")
$([ -z "$compare" ] || pair_row "$t" vrz-largest other-largest "this tree / the other binary, largest")
$([ -z "$compare" ] || pair_row "$t" vrz-everyday other-everyday "this tree / the other binary, everyday")

$(flush_section)

The floor is one shell running \`cat FILES >/dev/null && cp -R PACKAGE NEW_DIR\`:
it reads each pack file that the run opens (found with \`strace -e trace=openat\`,
each file once) and the configuration, and copies the finished package into a
fresh directory; its time includes starting \`sh\`, \`cat\` and \`cp\`.

<details><summary>Files of the largest configuration's run</summary>

$(files_table largest "$largest_cfg")

| File written (package) | Bytes |
|---|---:|
$(written_table largest)

</details>

<details><summary>Files of the everyday configuration's run</summary>

$(files_table everyday "$everyday_cfg")

| File written (package) | Bytes |
|---|---:|
$(written_table everyday)

</details>

## Peak memory against the pack bytes read

| Configuration | Pack bytes read | | Peak RSS (largest of the runs) | Target: 2 × bytes + 16 MiB | RSS / target | Met |
|---|---:|---:|---:|---:|---:|---|
$(memory_row largest vrz-largest)
$(memory_row everyday vrz-everyday)

## Instruction counts (callgrind)

| Run | Instructions |
|---|---:|
| largest configuration | $(grouped "$(callgrind_total largest)") |
| largest configuration, again | $(grouped "$(callgrind_total largest-again)") ($(awk -v a="$(callgrind_total largest)" -v b="$(callgrind_total largest-again)" 'BEGIN { printf "%+.4f%%", 100 * (b - a) / a }')) |
| everyday configuration | $(grouped "$(callgrind_total everyday)") |
$([ -z "$compare" ] || printf '| the other binary, largest configuration | %s (this tree / other: %s) |\n' "$(grouped "$(callgrind_total other-largest)")" "$(ratio "$(callgrind_total largest)" "$(callgrind_total other-largest)")")

By stage (inclusive instructions, in millions, and the share of the run's
total; indented stages are parts of the stage above them):

$(if [ -n "$compare" ]; then stage_table largest everyday other-largest; else stage_table largest everyday; fi)

The hottest functions of the largest configuration (self instructions; the
whole listing, self and inclusive, is in [results/callgrind-largest.txt](results/callgrind-largest.txt)):

$(top_functions_table largest 25)
EOT
}

results_sweeps() {
  cat <<EOT

## Growth with the dictionary size

The largest configuration (\`-z 7\`) on packs built from subsets of the
English dictionary: every word that the configurations, the magic-word table
and the number extension need, and the other words taken at even steps
through the dictionary (each with all its pronunciations); the acoustic model
and the other pack files are the full pack's. $sweep_runs timed rounds.

$(dictionary_sweep_tables)

![Wall and CPU time and instructions against the dictionary size and the number of commands](results/scaling.png)

## Growth with the number of commands

The first 1 to 40 commands of \`largest.cfg\` (both magic words, every
setting, \`-z 7\`) on the full English pack. $sweep_runs timed rounds.

$(command_sweep_table)
EOT
}

results_peers() {
  cat <<EOT

## Peers

- \`sphinx_jsgf2fsg\` gets the largest configuration as JSGF (below): one
  public rule, a magic word (both magic words with their seven variants, as
  \`-z 7\` gives) then one of the 40 commands, the spoken numbers as a rule
  that mirrors the pack's ANYNUMBER extension. It writes an FSG file.
- \`pocketsphinx_continuous\` starts without audio from a file (\`-infile\`, a
  one-second silent 16 kHz WAV that the script writes): it loads its English
  dictionary ($(sed -n 's/.*dict.c([0-9]*): \([0-9]*\) words read.*/\1/p' "$work/peers/pocketsphinx.log" | head -1) words)
  and acoustic model, compiles the JSGF grammar into its search, and finds no
  speech in the silence ($(grep -o '[0-9]* frames, [0-9]* HMMs' "$work/peers/pocketsphinx.log" | head -1)), so its time is
  loading and grammar compiling, the same kind of work as the compiler's run.
  It does more (its own dictionary and model formats) and less (it writes
  nothing).
- The compiler's grammar also has the silence word and the stabilizer words,
  and the compiler writes the network and model files of the device; the peers
  have no such parts.

<details><summary>The JSGF grammar</summary>

\`\`\`
$(cat "$work/peers/commands.jsgf")
\`\`\`

</details>

EOT
}
