# shellcheck shell=bash disable=SC2154
# Helpers shared by the benchmark's steps: tool installation, progress lines
# and number formatting. Sourced by bench/run-benchmark.sh.

say() { printf '[bench] %s\n' "$*" >&2; }
die() { printf '[bench] error: %s\n' "$*" >&2; exit 1; }

# Installs the Debian packages named that are missing, the way
# scripts/install-deps.sh does: quiet and quick when all are there.
ensure_debian_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing: ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

package_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo "not installed"; }

# Sum of the sizes of the files named, in bytes.
bytes_of() { [ $# -eq 0 ] && { echo 0; return; }; stat -c %s -- "$@" | awk '{ s += $1 } END { print s + 0 }'; }

# 316083946 -> 316.08 (millions, two decimals).
millions() { awk -v n="$1" 'BEGIN { printf "%.2f", n / 1e6 }'; }
# Kibibytes or bytes to MiB, one decimal.
kib_to_mib() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1024 }'; }
bytes_to_mib() { awk -v n="$1" 'BEGIN { printf "%.2f", n / 1048576 }'; }
# A ratio a/b with two decimals ("n/a" when b is 0 or missing).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "n/a"; else printf "%.2f", a / b }'; }
# 1234567 -> 1,234,567
grouped() {
  awk -v n="$1" 'BEGIN { s = sprintf("%d", n); out = ""
    while (length(s) > 3) { out = "," substr(s, length(s) - 2) out; s = substr(s, 1, length(s) - 3) }
    print s out }'
}
