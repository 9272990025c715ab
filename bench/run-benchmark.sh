#!/usr/bin/env bash
# The compiler's benchmark on the English pack, in one run: builds what it
# needs (release build, English pack, measuring tools and peers from Debian's
# packages), then measures side by side
#   - the whole run of the largest and of the everyday configuration against
#     the floor (reading the pack files the run reads, copying its package),
#   - peak memory against the pack bytes read,
#   - instruction counts with a breakdown by stage and the hottest functions,
#   - the growth with the dictionary size and with the number of commands,
#   - the peers sphinx_jsgf2fsg and pocketsphinx on the same commands,
# and writes bench/RESULTS.md with the plot and listings in bench/results/.
#
#   bench/run-benchmark.sh [--runs N] [--sweep-runs N] [--quick]
#                          [--compare OTHER_BINARY] [--results FILE]
#
# --runs N        timed rounds of the whole runs (default 11), after one
#                 warm-up round; each round runs every command once, in turn
# --sweep-runs N  timed rounds of the two sweeps (default 7)
# --quick         leaves out the sweeps and the plot
# --compare BIN   also times and profiles another build of voderurodazeze
#                 (say, main's) on the same runs, round by round, and sets
#                 its stages beside this tree's
# --results FILE  where to write the markdown (default bench/RESULTS.md); the
#                 plot and listings go to the folder results/ beside it
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="$root/bench"
runs=11
sweep_runs=7
quick=no
compare=""
results="$bench_dir/RESULTS.md"

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit "${1:-0}"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?}; shift 2 ;;
    --sweep-runs) sweep_runs=${2:?}; shift 2 ;;
    --quick) quick=yes; shift ;;
    --compare) compare=$(realpath "${2:?}"); shift 2 ;;
    --results) results=$(realpath -m "${2:?}"); shift 2 ;;
    -h|--help) usage ;;
    *) echo "unknown option: $1" >&2; usage 2 ;;
  esac
done

# shellcheck source=lib/common.sh
source "$bench_dir/lib/common.sh"
# shellcheck source=lib/inputs.sh
source "$bench_dir/lib/inputs.sh"
# shellcheck source=lib/measure.sh
source "$bench_dir/lib/measure.sh"
# shellcheck source=lib/report.sh
source "$bench_dir/lib/report.sh"
export LC_ALL=C

[ -z "$compare" ] || [ -x "$compare" ] || die "--compare: $compare is not an executable"
build="$root/build/release"
pack="$root/build/packs/english"
pack_source="$root/tools/english-pack/source"
work="$root/build/bench"
fresh="$work/fresh"
results_dir="$(dirname "$results")/results"
largest_cfg="$root/tools/english-pack/largest.cfg"
everyday_cfg="$root/tools/english-pack/everyday.cfg"
full_dictionary=/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict
ps_model=/usr/share/pocketsphinx/model/en-us/en-us
dictionary_sizes=(1000 2000 5000 10000 20000 50000 100000 200000)  # the last: the whole dictionary
command_counts=(1 2 5 10 20 30 40)

# --- Tools, build and pack --------------------------------------------------
say "tools"
ensure_debian_packages strace valgrind gnuplot-nox sphinxbase-utils pocketsphinx pocketsphinx-en-us \
  fonts-dejavu-core util-linux
"$root/scripts/install-deps.sh"
rm -rf "$work"
mkdir -p "$work/packages" "$results_dir"
say "release build"
# Warnings stay warnings here: at -O3 GCC 12 reports false -Wrestrict
# findings inside std::string, which must not stop a measurement.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRZ_WERROR=OFF > "$work/build.log" 2>&1 &&
  cmake --build "$build" --target voderurodazeze voderurodazeze-packbuild run_timer >> "$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log" >&2; die "the release build failed (see $work/build.log)"; }
compiler="$build/driver/voderurodazeze"
packbuild="$build/tools/packbuild/voderurodazeze-packbuild"
run_timer="$build/bench/run_timer"
say "English pack"
"$root/tools/english-pack/build-english-pack.sh" "$pack" > "$work/english-pack.log" 2>&1 ||
  { tail -30 "$work/english-pack.log" >&2; die "the English pack did not build"; }
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')

# --- What a run reads and writes ---------------------------------------------
largest_args=(-d "$pack" -c "$largest_cfg" -z 7)
everyday_args=(-d "$pack" -c "$everyday_cfg")
for name in largest everyday; do
  args_var="${name}_args[@]"
  "$compiler" "${!args_var}" -s "$work/package-$name" > "$work/run-$name.txt" ||
    die "the $name configuration did not compile (see $work/run-$name.txt)"
  trace_pack_files_read "$pack" "$work/read-$name.txt" "$compiler" "${!args_var}" -s "$work/trace-$name"
  mapfile -t files < "$work/read-$name.txt"
  printf '%s\n' "$(bytes_of "${files[@]}")" > "$work/bytes-read-$name"
  find "$work/package-$name" -type f -printf '%s\t%P\n' | sort -k2,2V > "$work/written-$name.txt"
done

# --- Peers' inputs --------------------------------------------------------------
mkdir -p "$work/peers"
make_jsgf "$largest_cfg" "$work/peers/commands.jsgf"
write_silent_wav "$work/peers/silence.wav" 1
pocketsphinx_args=(-infile "$work/peers/silence.wav" -jsgf "$work/peers/commands.jsgf"
                   -dict "$full_dictionary" -hmm "$ps_model")
pocketsphinx_continuous "${pocketsphinx_args[@]}" -logfn "$work/peers/pocketsphinx.log" > "$work/peers/pocketsphinx.out" ||
  die "pocketsphinx_continuous failed (see $work/peers/pocketsphinx.log)"

# --- Whole runs, floors and peers, in turn -------------------------------------
say "whole runs: $runs rounds"
timed=()
add_command() {  # add_command LABEL COMMAND...: one more command for run_timer
  [ ${#timed[@]} -eq 0 ] || timed+=("::")
  timed+=("$@")
}
floor_args() {  # floor_args NAME CFG -> the floor command of that run
  local files
  mapfile -t files < "$work/read-$1.txt"
  mapfile -d '' -t floor < <(floor_command "$work/package-$1" "$fresh/SD" "${files[@]}" "$2")
}
add_command vrz-largest "$compiler" "${largest_args[@]}" -s "$fresh/SD"
floor_args largest "$largest_cfg"; add_command floor-largest "${floor[@]}"
add_command vrz-everyday "$compiler" "${everyday_args[@]}" -s "$fresh/SD"
floor_args everyday "$everyday_cfg"; add_command floor-everyday "${floor[@]}"
add_command sphinx_jsgf2fsg sphinx_jsgf2fsg -jsgf "$work/peers/commands.jsgf" -fsg "$fresh/commands.fsg"
add_command pocketsphinx pocketsphinx_continuous "${pocketsphinx_args[@]}" -logfn /dev/null
pairs=(--pair vrz-largest:floor-largest --pair vrz-everyday:floor-everyday
       --pair vrz-largest:sphinx_jsgf2fsg --pair vrz-largest:pocketsphinx)
if [ -n "$compare" ]; then
  add_command other-largest "$compare" "${largest_args[@]}" -s "$fresh/SD"
  add_command other-everyday "$compare" "${everyday_args[@]}" -s "$fresh/SD"
  pairs+=(--pair vrz-largest:other-largest --pair vrz-everyday:other-everyday)
fi
"$run_timer" --runs "$runs" --warmup 1 --fresh "$fresh" --raw "$work/timing-main.raw" "${pairs[@]}" \
  -- "${timed[@]}" > "$work/timing-main.tsv" || die "a timed run failed"

# --- The flush to the device ------------------------------------------------------
# Every run flushes each package file and the directories before it reports
# success; the floor copies without flushing. The calls are timed under strace.
say "flush of the package: $runs rounds"
flush_rounds "$runs" "$work/flush-largest" "$compiler" "${largest_args[@]}" -s "$fresh/SD" > "$work/flush-largest.txt"
rm -rf "$fresh"; mkdir -p "$fresh"

# --- Instruction counts ---------------------------------------------------------
say "instruction counts"
profile() {  # profile NAME COMMAND...
  local name=$1; shift
  rm -rf "$fresh"; mkdir -p "$fresh"
  callgrind_run "$name" "$@" >/dev/null
  callgrind_stages "$name" > "$work/callgrind/$name.stages"
}
profile largest "$compiler" "${largest_args[@]}" -s "$fresh/SD"
profile largest-again "$compiler" "${largest_args[@]}" -s "$fresh/SD"
profile everyday "$compiler" "${everyday_args[@]}" -s "$fresh/SD"
[ -z "$compare" ] || profile other-largest "$compare" "${largest_args[@]}" -s "$fresh/SD"
{
  echo "# callgrind_annotate of the largest configuration (instructions; self, then inclusive)"
  callgrind_annotate --threshold=99 "$work/callgrind/largest.out" 2>/dev/null | sed -n '/^Ir/,$p'
  echo
  echo "# Inclusive"
  callgrind_annotate --inclusive=yes --threshold=99 "$work/callgrind/largest.out" 2>/dev/null | sed -n '/^Ir/,$p'
} | grep -v '^ *$' | sed "s|$root/||g" > "$results_dir/callgrind-largest.txt"

# --- Sweeps -----------------------------------------------------------------------
if [ "$quick" = no ]; then
  say "dictionary sweep: ${dictionary_sizes[*]} words"
  required_words "$largest_cfg" "$everyday_cfg" > "$work/required-words.txt"
  mapfile -t read_names < <(xargs -n1 basename < "$work/read-largest.txt")
  timed=(); pairs=()
  : > "$work/sweep-dictionary.sizes"
  for size in "${dictionary_sizes[@]}"; do
    sub_pack="$work/packs/$size"
    read -r words pronunciations < <(make_subset_pack "$size" "$full_dictionary" "$work/required-words.txt" "$sub_pack")
    echo "$size $words $pronunciations" >> "$work/sweep-dictionary.sizes"
    args=(-d "$sub_pack" -c "$largest_cfg" -z 7)
    "$compiler" "${args[@]}" -s "$work/packages/d$size" > "$work/packages/d$size.txt" 2>&1 ||
      die "the largest configuration did not compile on the pack of $size words"
    sub_files=("${read_names[@]/#/$sub_pack/}")
    bytes_of "${sub_files[@]}" > "$work/packs/$size.bytes-read"
    add_command "d$size" "$compiler" "${args[@]}" -s "$fresh/SD"
    mapfile -d '' -t floor < <(floor_command "$work/packages/d$size" "$fresh/SD" "${sub_files[@]}" "$largest_cfg")
    add_command "f$size" "${floor[@]}"
    pairs+=(--pair "d$size:f$size")
    profile "d$size" "$compiler" "${args[@]}" -s "$fresh/SD"
  done
  "$run_timer" --runs "$sweep_runs" --warmup 1 --fresh "$fresh" --raw "$work/timing-dictionary.raw" "${pairs[@]}" \
    -- "${timed[@]}" > "$work/timing-dictionary.tsv" || die "a timed run of the dictionary sweep failed"
  while read -r size words pronunciations; do
    echo "$words $pronunciations $(stat_of "$work/timing-dictionary.tsv" "d$size" wall_med)" \
         "$(stat_of "$work/timing-dictionary.tsv" "f$size" wall_med)" "$(millions "$(callgrind_total "d$size")")" \
         "$(stat_of "$work/timing-dictionary.tsv" "d$size" cpu_med)"
  done < "$work/sweep-dictionary.sizes" > "$work/sweep-dictionary.dat"

  say "command sweep: ${command_counts[*]} commands"
  timed=(); pairs=()
  mkdir -p "$work/configs"
  mapfile -t pack_files < "$work/read-largest.txt"
  for count in "${command_counts[@]}"; do
    cfg="$work/configs/commands-$count.cfg"
    make_command_config "$count" "$largest_cfg" "$cfg"
    args=(-d "$pack" -c "$cfg" -z 7)
    "$compiler" "${args[@]}" -s "$work/packages/c$count" > "$work/packages/c$count.txt" 2>&1 ||
      die "the configuration of $count commands did not compile"
    add_command "c$count" "$compiler" "${args[@]}" -s "$fresh/SD"
    mapfile -d '' -t floor < <(floor_command "$work/packages/c$count" "$fresh/SD" "${pack_files[@]}" "$cfg")
    add_command "g$count" "${floor[@]}"
    pairs+=(--pair "c$count:g$count")
    profile "c$count" "$compiler" "${args[@]}" -s "$fresh/SD"
  done
  "$run_timer" --runs "$sweep_runs" --warmup 1 --fresh "$fresh" --raw "$work/timing-commands.raw" "${pairs[@]}" \
    -- "${timed[@]}" > "$work/timing-commands.tsv" || die "a timed run of the command sweep failed"
  for count in "${command_counts[@]}"; do
    echo "$count $count $(stat_of "$work/timing-commands.tsv" "c$count" wall_med)" \
         "$(stat_of "$work/timing-commands.tsv" "g$count" wall_med)" "$(millions "$(callgrind_total "c$count")")" \
         "$(stat_of "$work/timing-commands.tsv" "c$count" cpu_med)"
  done > "$work/sweep-commands.dat"
  write_plot "$results_dir/scaling.png"
fi

load_end=$(cut -d' ' -f1-3 /proc/loadavg)
cat "$work"/timing-*.raw > "$results_dir/timings.tsv"
say "writing $results"
write_results > "$results"
say "done: $results"
