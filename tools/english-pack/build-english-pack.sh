#!/usr/bin/env bash
# Builds the English language pack from the pronunciation dictionary of
# Debian's pocketsphinx-en-us package and the pack source beside this script
# (magic words, spoken numbers, stabilizer words, synthetic acoustic model,
# boot placeholders), then checks that every word the source names is in the
# pack's word list and lists the pack's files.
#   tools/english-pack/build-english-pack.sh [PACK_DIR]
# In the source tree it installs what it needs, builds the pack builder and
# writes build/packs/english by default. Installed (share/voderurodazeze/
# english-pack) it uses the installation's voderurodazeze-packbuild and
# writes ./english-pack by default; pocketsphinx-en-us must be installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$here/source"
root="$(cd "$here/../.." && pwd)"
dictionary=/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict

install_dictionary() {
  if ! dpkg-query -W -f='${Status}' pocketsphinx-en-us 2>/dev/null | grep -q 'install ok installed'; then
    echo "Installing: pocketsphinx-en-us"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends pocketsphinx-en-us >/dev/null
  fi
}

if [ -f "$root/CMakeLists.txt" ] && [ -d "$root/tools/packbuild" ]; then
  pack="${1:-$root/build/packs/english}"
  build="$root/build/release"
  "$root/scripts/install-deps.sh"
  install_dictionary
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target voderurodazeze-packbuild >/dev/null
  packbuild="$build/tools/packbuild/voderurodazeze-packbuild"
  rm -rf "$pack"
else
  pack="${1:-english-pack}"
  packbuild="$here/../../../bin/voderurodazeze-packbuild"
  [ -x "$packbuild" ] || packbuild="$(command -v voderurodazeze-packbuild || true)"
  [ -n "$packbuild" ] || { echo "voderurodazeze-packbuild is missing" >&2; exit 1; }
  if [ ! -f "$dictionary" ]; then
    echo "$dictionary is missing: install it with apt-get install pocketsphinx-en-us" >&2
    exit 1
  fi
fi
[ -f "$dictionary" ] || { echo "$dictionary is missing" >&2; exit 1; }

start=$(date +%s.%N)
"$packbuild" "$source_dir" "$pack"
end=$(date +%s.%N)

# Every magic word and variant, every word of the number extension's rule and
# every word of the pack's own dictionary must be in the word list.
missing=$(
  {
    grep -v '^[[:space:]]*#' "$source_dir/magic_words.txt" | tr -s ' \t' '\n'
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

echo "English pack in $pack, built in $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }') s:"
(cd "$pack" && find . -type f -printf '%s\t%P\n' | sort -t$'\t' -k2,2V)
echo "$(find "$pack" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }') bytes in all"
