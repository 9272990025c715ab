#!/usr/bin/env bash
# Installs every package the build and the tests need, with apt-get.
# Quiet and quick when everything is already there; safe to run again.
#   scripts/install-deps.sh [english-pack] [listen-bench] [wake-bench]
# The listener's tests hear espeak-ng's speech with the English pack, so the
# English dictionary and acoustic model (pocketsphinx-en-us) are always
# installed, with a real recording of the toolkit's test data
# (pocketsphinx-testdata), and sox, with which the README's listener example
# (run by the tests as written) adds room noise; "english-pack" is kept for
# the scripts that still ask for it.
# The studio serves with cpp-httplib, zips with libzip and edits with
# Debian's CodeMirror; its browser test drives chromium with chromium-driver
# and python3-selenium.
# "listen-bench" adds what bench/listen/run.sh mixes, measures and compares
# with: sox, the peer recognizer and its test recordings, GNU time, jq and
# Python 3.
# "wake-bench" adds what bench/wake/run.sh needs besides: a second
# synthesiser (flite) and gnuplot for its plots.
set -euo pipefail

packages=(
  build-essential cmake ninja-build bison
  libboost-dev libboost-program-options-dev
  libgtest-dev googletest
  libbenchmark-dev
  clang libclang-rt-dev
  nlohmann-json3-dev graphviz
  strace
  groff-base man-db bash-completion dpkg-dev file
  pkg-config libsndfile1-dev libsamplerate0-dev libsphinxbase-dev sphinxbase-utils
  espeak-ng sox pocketsphinx-en-us pocketsphinx-testdata
  libcpp-httplib-dev libzip-dev libjs-codemirror
  chromium chromium-driver python3-selenium
)
for group in "$@"; do
  case "$group" in
    english-pack) packages+=(pocketsphinx-en-us) ;;
    listen-bench) packages+=(espeak-ng sox pocketsphinx pocketsphinx-en-us pocketsphinx-testdata time jq python3) ;;
    wake-bench) packages+=(espeak-ng flite sox pocketsphinx pocketsphinx-en-us pocketsphinx-testdata time jq python3
                           gnuplot-nox) ;;
    *) echo "install-deps.sh: unknown group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
