#!/usr/bin/env bash
# Sources the completion file in bash and asks for the completions of partial
# command lines, as bash does on TAB: options, commands, directories after
# -d and -s, files after -c.
#   completion_test.sh COMPLETION_FILE
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/test_lib.sh"
# shellcheck disable=SC1090
source "$(realpath "$1")"

cd "$scratch" || exit 1
mkdir packs pack.d cfgdir
touch p.cfg config.cfg

# Each case: the command line (words separated by blanks, the last one being
# completed; a trailing "''" is an empty word) | the completions expected.
cases=(
  "voderurodazeze --so | --source"
  "voderurodazeze --dis | --disable-optimizer --disable-statedetection"
  "voderurodazeze --ver | --version"
  "voderurodazeze -d p | pack.d packs"
  "voderurodazeze --source p | pack.d packs"
  "voderurodazeze --source = p | pack.d packs"
  "voderurodazeze --sdcard = | cfgdir pack.d packs"
  "voderurodazeze -c /no/such/dir -s '' | cfgdir pack.d packs"
  "voderurodazeze -c c | cfgdir config.cfg"
  "voderurodazeze -d packs --config p | p.cfg pack.d packs"
  "voderurodazeze -z 7 -w p | p.cfg pack.d packs"
  "voderurodazeze -m '' | "
  "voderurodazeze -z '' | 0 1 2 3 4 5 6 7"
  "voderurodazeze-inspect s | sentences"
  "voderurodazeze-inspect '' | --help --version check dot dump help lint sentences"
  "voderurodazeze-inspect --v | --version"
  "voderurodazeze-inspect check p | pack.d packs"
  "voderurodazeze-inspect dot packs -- | --commands --help --output --png --states"
  "voderurodazeze-inspect dump packs --file boot552 | boot5521.bin"
  "voderurodazeze-inspect lint c | cfgdir config.cfg"
  "voderurodazeze-inspect lint x.cfg --w | --wordlist"
  "voderurodazeze-inspect lint x.cfg -d p | pack.d packs"
  "voderurodazeze-inspect sentences packs --l | --limit"
  "voderurodazeze-inspect sentences packs --j | --json"
  "voderurodazeze-packbuild -- | --help --version"
  "voderurodazeze-packbuild p | pack.d packs"
  "voderurodazeze-packbuild packs p | pack.d packs"
  "voderurodazeze-netcomp --h | --help"
  "voderurodazeze-netcomp c | cfgdir config.cfg"
  "voderurodazeze-netcomp x.grm p | pack.d packs"
  "voderurodazeze-netcomp x.grm packs/ o | "
  "voderurodazeze-listen --j | --json"
  "voderurodazeze-listen p | pack.d packs"
  "voderurodazeze-listen --beam 300 p | pack.d packs"
  "voderurodazeze-listen packs c | cfgdir config.cfg"
  "voderurodazeze-listen --beam '' | "
  "voderurodazeze-studio --p | --pack --port"
  "voderurodazeze-studio --pack p | pack.d packs"
  "voderurodazeze-studio --pack=p | pack.d packs"
  "voderurodazeze-studio --port '' | "
  "voderurodazeze-studio --open --c | --compiler"
  "voderurodazeze-listen --l | --labels --long"
  "voderurodazeze-listen --labels c | cfgdir config.cfg"
  "voderurodazeze-listen --labels config.cfg p | pack.d packs"
  "voderurodazeze-listen --labels config.cfg packs c | "
  "voderurodazeze-listen --long packs c | cfgdir config.cfg"
)
for entry in "${cases[@]}"; do
  line="${entry%% | *}" want="${entry#* | }"
  [ "$entry" = "${entry% | }" ] || want=""
  eval "words=($line)"
  got="$(complete_words "${words[@]}")"
  [ "$got" = "$want" ] || fail "'$line': got '$got', want '$want'"
done
finish
