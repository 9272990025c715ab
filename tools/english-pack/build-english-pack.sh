#!/usr/bin/env bash
# Builds the English language pack from the pronunciation dictionary and the
# acoustic model of Debian's pocketsphinx-en-us package and the pack source
# beside this script (magic words, spoken numbers, stabilizer words, boot
# placeholders), checks that every word the source names is in the pack's
# word list, compiles the largest (at -z 7) and the everyday configuration
# with it, checks both packages with the inspector, and lists the pack's
# files. With --results FILE it also writes what it measured (the model
# import's report, build time, pack size, what each package's mixture
# records take of their 16-bit limit) into FILE.
#   tools/english-pack/build-english-pack.sh [--results FILE] [PACK_DIR]
# In the source tree it installs what it needs, builds the programs and
# writes build/packs/english by default. Installed (share/voderurodazeze/
# english-pack) it uses the installation's programs and writes
# ./english-pack by default; pocketsphinx-en-us must be installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$here/source"
root="$(cd "$here/../.." && pwd)"
results=""
if [ "${1:-}" = "--results" ]; then
  results="$2"
  shift 2
fi
dictionary=/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict
model=/usr/share/pocketsphinx/model/en-us/en-us

if [ -f "$root/CMakeLists.txt" ] && [ -d "$root/tools/packbuild" ]; then
  pack="${1:-$root/build/packs/english}"
  build="$root/build/release"
  # The commit measured, noted before anything (the results file included) is written.
  commit="$(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD 2>/dev/null || echo ' (with changes)')"
  "$root/scripts/install-deps.sh" english-pack
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target voderurodazeze-packbuild voderurodazeze voderurodazeze-inspect >/dev/null
  packbuild="$build/tools/packbuild/voderurodazeze-packbuild"
  compiler="$build/driver/voderurodazeze"
  inspector="$build/inspect/voderurodazeze-inspect"
else
  pack="${1:-english-pack}"
  commit="the installed release"
  bin="$here/../../../bin"
  program() {  # the installation's program, else the one on the PATH
    if [ -x "$bin/$1" ]; then echo "$bin/$1"; else command -v "$1" || true; fi
  }
  packbuild="$(program voderurodazeze-packbuild)"
  compiler="$(program voderurodazeze)"
  inspector="$(program voderurodazeze-inspect)"
  for found in "$packbuild" "$compiler" "$inspector"; do
    [ -n "$found" ] || { echo "the voderurodazeze programs are missing" >&2; exit 1; }
  done
fi
for file in "$dictionary" "$model/mdef" "$model/sendump"; do
  [ -f "$file" ] || { echo "$file is missing: install it with apt-get install pocketsphinx-en-us" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rm -rf "$pack"
start=$(date +%s.%N)
"$packbuild" "$source_dir" "$pack" | tee "$work/packbuild.txt"
end=$(date +%s.%N)
build_seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')

# Every magic word and variant, every word of the number extension's rule and
# every word of the pack's own dictionary must be in the word list.
missing=$(
  {
    grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*vowels[[:space:]]' "$source_dir/magic_words.txt" |
      tr -s ' \t' '\n' | grep -v -x -e by-ear -e candidate -e not
    for extension in "$source_dir"/extensions/*.txt; do
      sed -n '/^@END$/q;/^[[:space:]]*#/d;p' "$extension" | grep -v '^[][|()]$'
    done
    grep -v '^[[:space:]]*#' "$source_dir/dictionary.txt" | awk '{ print $1 }'
  } | awk 'NF' | sort -u | awk 'NR == FNR { known[$0] = 1; next } !($0 in known)' "$pack/LRS-41.bin" -
)
if [ -n "$missing" ]; then
  echo "Words of the pack source missing from the word list:" $missing >&2
  exit 1
fi

echo "English pack in $pack, built in $build_seconds s:"
(cd "$pack" && find . -type f -printf '%s\t%P\n' | sort -t$'\t' -k2,2V)
pack_bytes=$(find "$pack" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
echo "$pack_bytes bytes in all"

# The two example configurations. A package's mixture records (boot5512.bin
# after its first word) and their positions (boot5511.bin) are 16-bit words.
compile_and_check() {
  local name="$1"; shift
  local out="$work/package-$name"
  local status=0
  "$compiler" -d "$pack" -c "$here/$name.cfg" "$@" -s "$out" \
    > "$work/compile-$name.txt" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$work/compile-$name.txt" >&2
    echo "the $name configuration did not compile" >&2
    exit 1
  fi
  local records=$(( $(stat -c %s "$out/boot5511.bin") / 2 - 1 ))
  local words=$(( $(stat -c %s "$out/boot5512.bin") / 2 - 1 ))
  local check_status=0
  "$inspector" check "$out" > "$work/check-$name.txt" 2>&1 || check_status=$?
  echo "$name.cfg${*:+ $*}: compiled; $records mixture records in $words of 65535 words;" \
       "inspector check exit $check_status: $(head -n 2 "$work/check-$name.txt" | sed "s|$work/||" |
         tr -s ' \n' ' ' | sed 's/ $//')" |
    tee -a "$work/configurations.txt"
}
compile_and_check largest -z 7
compile_and_check everyday

if [ -n "$results" ]; then
  {
    echo "# English pack: the imported acoustic model"
    echo
    echo "Written by \`tools/english-pack/build-english-pack.sh --results\` from commit $commit,"
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'), on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)."
    echo
    echo "## Pack build (release build of the pack builder)"
    echo
    echo "- build time: $build_seconds s"
    echo "- pack size: $pack_bytes bytes in $(find "$pack" -type f | wc -l) files"
    echo
    echo "## The pack builder's report"
    echo
    sed 's/^voderurodazeze-packbuild: [^ ]*: /- /' "$work/packbuild.txt"
    echo
    echo "## Packages"
    echo
    sed 's/^/- /' "$work/configurations.txt"
  } > "$results"
  echo "results written to $results"
fi
