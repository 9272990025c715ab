# check_installed_tree PREFIX VERSION DEMO_PACK: checks an installed tree (a
# prefix of cmake --install, or the usr/ of an unpacked Debian package): the
# files it holds and nothing else, then the installed programs at work on the
# installed demo pack and examples. DEMO_PACK is the build's pack, which the
# installed one must equal. Sourced after test_lib.sh.

programs=(voderurodazeze voderurodazeze-inspect voderurodazeze-packbuild voderurodazeze-netcomp voderurodazeze-listen
          voderurodazeze-studio)

# Every installed file matches one of these patterns (relative to PREFIX).
allowed_files=(
  "bin/voderurodazeze" "bin/voderurodazeze-*"
  "share/man/man1/voderurodazeze*.1.gz"
  "share/bash-completion/completions/voderurodazeze*"
  "share/voderurodazeze/packs/demo/*" "share/voderurodazeze/packs/demo-source/*"
  "share/voderurodazeze/examples/*.cfg"
  "share/voderurodazeze/english-pack/*"
  "share/voderurodazeze/studio/*"
  "share/doc/voderurodazeze/copyright" "share/doc/voderurodazeze/README.md"
  "share/doc/voderurodazeze/NOTICE"
)

check_file_list() {
  local prefix="$1" program file pattern known
  for program in "${programs[@]}"; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
    [ -s "$prefix/share/man/man1/$program.1.gz" ] || fail "the manual page of $program is missing"
    [ -s "$prefix/share/bash-completion/completions/$program" ] || fail "the completion of $program is missing"
  done
  for file in share/voderurodazeze/examples/everyday.cfg share/voderurodazeze/examples/full.cfg \
              share/voderurodazeze/english-pack/README.md share/voderurodazeze/english-pack/source/magic_words.txt \
              share/doc/voderurodazeze/copyright share/doc/voderurodazeze/NOTICE \
              share/voderurodazeze/studio/index.html share/voderurodazeze/studio/studio.js; do
    [ -s "$prefix/$file" ] || fail "$file is missing"
  done
  [ -x "$prefix/share/voderurodazeze/english-pack/build-english-pack.sh" ] ||
    fail "the English pack's build script is missing or not executable"
  while IFS= read -r file; do
    known=no
    for pattern in "${allowed_files[@]}"; do
      # shellcheck disable=SC2053  # the pattern is a glob on purpose
      [[ "$file" == $pattern ]] && known=yes
    done
    [ "$known" = yes ] || fail "unexpected installed file $file"
  done < <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||')
}

# The installed compiler compiles each installed example against the installed
# demo pack, and the installed inspector finds the package whole.
check_examples_compile() {
  local prefix="$1" pack="$1/share/voderurodazeze/packs/demo" example out
  for example in everyday full; do
    out="$scratch/out-$example"
    expect_status 0 "$prefix/bin/voderurodazeze" -d "$pack" \
        -c "$prefix/share/voderurodazeze/examples/$example.cfg" -s "$out" || continue
    [ -s "$out/boot5521.bin" ] && [ -s "$out/boot5501.bin" ] || fail "$example: the package is incomplete"
    expect_status 0 "$prefix/bin/voderurodazeze-inspect" check "$out" &&
      grep -q "holds together" "$scratch/stdout" || fail "$example: the installed inspector rejects the package"
  done
}

# The stand-alone network compiler's example as its manual page and README
# show it writes the same network and model files as the compiler does.
check_netcomp_example() {
  local prefix="$1" pack="$1/share/voderurodazeze/packs/demo" file
  expect_status 0 "$prefix/bin/voderurodazeze" -d "$pack" \
      -c "$prefix/share/voderurodazeze/examples/everyday.cfg" -s everyday-net -g quenda.grm || return
  mkdir -p net
  expect_status 0 "$prefix/bin/voderurodazeze-netcomp" quenda.grm "$pack" net 1 0 1 1 0 0 2 || return
  for file in boot5501.bin boot5502.bin boot5503.bin boot5506.bin boot5513.bin boot5516.bin; do
    cmp -s "net/$file" "everyday-net/$file" ||
      fail "voderurodazeze-netcomp wrote another $file than the compiler"
  done
}

check_versions_and_pages() {
  local prefix="$1" version="$2" program
  for program in voderurodazeze-inspect voderurodazeze-packbuild voderurodazeze-netcomp voderurodazeze-listen \
                 voderurodazeze-studio; do
    expect_status 0 "$prefix/bin/$program" --version &&
      [ "$(cat "$scratch/stdout")" = "$program $version" ] || fail "installed $program --version is wrong"
  done
  for program in "${programs[@]}"; do
    MANWIDTH=80 expect_status 0 man -l "$prefix/share/man/man1/$program.1.gz" || continue
    grep -q "^NAME" "$scratch/stdout" && grep -q "voderurodazeze $version" "$scratch/stdout" ||
      fail "man -l $program.1.gz does not show the page with version $version"
  done
}

# bash-completion finds each program's completion in the tree's share/, as it
# does in /usr/share once the package is installed.
check_completion_loads() {
  local prefix="$1" program loader=/usr/share/bash-completion/bash_completion
  [ -f "$loader" ] || { fail "bash-completion is not installed"; return; }
  for program in "${programs[@]}"; do
    XDG_DATA_DIRS="$prefix/share" bash -c "source $loader; __load_completion $program && complete -p $program" \
      >/dev/null 2>&1 || fail "bash-completion does not find the completion of $program"
  done
}

# The installed studio finds its page, the installed demo pack and the
# installed compiler beside it: it serves the page and compiles the installed
# example. It is started on any free port and ended with SIGTERM.
check_studio_serves() {
  local prefix="$1" address="" pid fd
  # Its first line, read through a pipe, waits exactly as long as the start takes.
  rm -f "$scratch/studio.out"
  mkfifo "$scratch/studio.out"
  "$prefix/bin/voderurodazeze-studio" --port 0 >"$scratch/studio.out" 2>"$scratch/studio.err" &
  pid=$!
  exec {fd}<"$scratch/studio.out"
  read -r address <&"$fd"
  exec {fd}<&-
  address="${address#voderurodazeze-studio: }"
  if [[ "$address" != http://127.0.0.1:*/ ]]; then
    fail "the installed studio printed no address: $(cat "$scratch/studio.err")"
    kill "$pid" 2>/dev/null
    return
  fi
  /usr/bin/python3 - "$address" "$prefix/share/voderurodazeze/examples/everyday.cfg" <<'PY' ||
import json, sys, urllib.request
address, config = sys.argv[1], sys.argv[2]
assert b"studio.js" in urllib.request.urlopen(address).read()
assert urllib.request.urlopen(address + "codemirror/lib/codemirror.js").status == 200
packs = json.load(urllib.request.urlopen(address + "api/packs"))
assert [p["name"] for p in packs["packs"]] == ["demo"], packs
with open(config, "rb") as f:
    answer = json.load(urllib.request.urlopen(address + "api/compile?pack=demo", data=f.read()))
assert answer["compiled"] and answer["check"]["verdict"] == "holds", answer
PY
    fail "the installed studio does not serve its page or compile the installed example"
  kill -TERM "$pid"
  wait "$pid" || fail "the installed studio ended with status $? on SIGTERM"
}

check_installed_tree() {
  local prefix="$1" version="$2" demo_pack="$3"
  check_file_list "$prefix"
  diff -r "$demo_pack" "$prefix/share/voderurodazeze/packs/demo" >/dev/null ||
    fail "the installed demo pack differs from the built one"
  # The installed pack builder makes the installed pack from the installed source.
  expect_status 0 "$prefix/bin/voderurodazeze-packbuild" "$prefix/share/voderurodazeze/packs/demo-source" rebuilt &&
    diff -r rebuilt "$prefix/share/voderurodazeze/packs/demo" >/dev/null ||
    fail "the installed demo-pack source does not build the installed demo pack"
  check_examples_compile "$prefix"
  check_netcomp_example "$prefix"
  check_versions_and_pages "$prefix" "$version"
  check_completion_loads "$prefix"
  check_studio_serves "$prefix"
}
