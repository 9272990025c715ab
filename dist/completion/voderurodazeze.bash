# Bash completion for voderurodazeze, voderurodazeze-inspect,
# voderurodazeze-packbuild, voderurodazeze-netcomp and voderurodazeze-listen. Installed once under
# each command's name, so that bash-completion loads it for any of them.
# Needs nothing from bash-completion itself: compgen does the work.

# _vrz_words WORDS: the words of WORDS that begin with the current word.
_vrz_words() {
  local IFS=$' \t\n'
  COMPREPLY+=($(compgen -W "$1" -- "$cur"))
}

_vrz_dirs() {
  local IFS=$'\n'
  COMPREPLY+=($(compgen -d -- "$cur"))
}

_vrz_files() {
  local IFS=$'\n'
  COMPREPLY+=($(compgen -f -- "$cur"))
}

# The option whose value is being completed, in opt, and the value typed so
# far, in cur. Bash splits "--source=pa" into "--source", "=" and "pa".
_vrz_split_equals() {
  opt="$prev"
  if [ "$cur" = "=" ]; then
    cur=""
  elif [ "$prev" = "=" ] && [ "$COMP_CWORD" -ge 2 ]; then
    opt="${COMP_WORDS[COMP_CWORD-2]}"
  elif [[ "$cur" == --*=* ]]; then
    opt="${cur%%=*}"
    cur="${cur#*=}"
  fi
}

_voderurodazeze() {
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}" opt
  COMPREPLY=()
  _vrz_split_equals
  case "$opt" in
    -d|--source|-s|--sdcard) _vrz_dirs; return ;;
    -c|--config|-g|--grammar|-u|--showcustomize|-w|--wordlist) _vrz_files; return ;;
    -z|--fuzzy) _vrz_words "0 1 2 3 4 5 6 7"; return ;;
    -m|--male|-f|--female) return ;;
  esac
  if [[ "$cur" == -* ]]; then
    _vrz_words "--help --source --config --sdcard --fuzzy --grammar --showcustomize
      --disable-optimizer --disable-statedetection --wordlist --male --female --version
      -h -d -c -s -z -g -u -o -n -w -m -f -v"
  fi
}

_voderurodazeze_inspect() {
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}" opt
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    _vrz_words "dump check sentences dot lint help --help --version"
    return
  fi
  local command="${COMP_WORDS[1]}"
  _vrz_split_equals
  case "$opt" in
    -d|--source) [ "$command" = lint ] && { _vrz_dirs; return; } ;;
    -w|--wordlist|-o|--output|--png) _vrz_files; return ;;
    --file) _vrz_words "boot5500.bin boot5501.bin boot5502.bin boot5503.bin boot5506.bin
      boot5507.bin boot5508.bin boot5509.bin boot5510.bin boot5511.bin boot5512.bin
      boot5513.bin boot5516.bin boot5521.bin scale.bin"; return ;;
    -z|--fuzzy) _vrz_words "0 1 2 3 4 5 6 7"; return ;;
    -n|--limit) return ;;
  esac
  if [[ "$cur" == -* ]]; then
    case "$command" in
      dump) _vrz_words "--json --file --help" ;;
      check) _vrz_words "--json --help" ;;
      sentences) _vrz_words "--limit -n --help" ;;
      dot) _vrz_words "--commands --states --output -o --png --help" ;;
      lint) _vrz_words "--source -d --wordlist -w --fuzzy -z --disable-optimizer -o --json --help" ;;
    esac
  elif [ "$command" = lint ]; then
    _vrz_files
  else
    _vrz_dirs
  fi
}

_voderurodazeze_packbuild() {
  local cur="${COMP_WORDS[COMP_CWORD]}"
  COMPREPLY=()
  if [[ "$cur" == -* ]]; then
    [ "$COMP_CWORD" -eq 1 ] && _vrz_words "--help --version"
  elif [ "$COMP_CWORD" -le 2 ]; then
    _vrz_dirs
  fi
}

# GRAMMAR_FILE LANGUAGE_DIR OUTPUT_DIR, then the argument vector's numbers.
_voderurodazeze_netcomp() {
  local cur="${COMP_WORDS[COMP_CWORD]}"
  COMPREPLY=()
  if [[ "$cur" == -* ]]; then
    [ "$COMP_CWORD" -eq 1 ] && _vrz_words "--help --version"
    return
  fi
  case "$COMP_CWORD" in
    1) _vrz_files ;;
    2|3) _vrz_dirs ;;
  esac
}

# PACKAGE_DIR first, then recordings.
_voderurodazeze_listen() {
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}" i words=0
  COMPREPLY=()
  [ "$prev" = --beam ] && return
  if [[ "$cur" == -* ]]; then
    _vrz_words "--help -h --version --json --beam"
    return
  fi
  for ((i = 1; i < COMP_CWORD; i++)); do
    case "${COMP_WORDS[i]}" in
      --beam) ((i++)) ;;
      -*) ;;
      *) ((words++)) ;;
    esac
  done
  if [ "$words" -eq 0 ]; then _vrz_dirs; else _vrz_files; fi
}

complete -o filenames -F _voderurodazeze voderurodazeze
complete -o filenames -F _voderurodazeze_inspect voderurodazeze-inspect
complete -o filenames -F _voderurodazeze_packbuild voderurodazeze-packbuild
complete -o filenames -F _voderurodazeze_netcomp voderurodazeze-netcomp
complete -o filenames -F _voderurodazeze_listen voderurodazeze-listen
