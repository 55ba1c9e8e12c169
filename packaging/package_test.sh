#!/bin/sh
# The installed suite, as a user gets it:
#   package_test.sh install BUILD_DIR VERSION PROGRAM...
#       cmake --install with DESTDIR into a scratch root; every program's --version from it,
#       through velmora, the one command on PATH.
#   package_test.sh deb SOURCE_DIR WORK_DIR VERSION PROGRAM...
#       the Debian package as the README builds it (a Release build of its own in WORK_DIR/a, then
#       cpack), unpacked into a scratch root: --version of every program, the dependencies, no
#       lintian tag of any level (-I -E --pedantic), hardening-check on every program, no .comment
#       section. The package stays in WORK_DIR/a/pkg for the next mode.
#   package_test.sh reproducible SOURCE_DIR WORK_DIR VERSION
#       the same package built again, later and in another folder (WORK_DIR/b): the same bytes.
# The Debian tools are part of what `scripts/deps.sh test` sets up: where one is missing the test
# fails and says so. Only on a system without dpkg at all is it skipped (exit status 77).
# CMAKE_CXX_COMPILER_LAUNCHER in the environment (such as ccache) is handed to the first package
# build; the second is compiled afresh.
set -eu
mode=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# A Release build and its package, in a folder of its own: what the README's commands do.
build_package() {
  source=$1 dir=$2
  rm -rf "$dir"
  mkdir -p "$dir"
  set -- -S "$source" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
  if [ -n "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
    set -- "$@" -DCMAKE_CXX_COMPILER_LAUNCHER="$CMAKE_CXX_COMPILER_LAUNCHER"
  fi
  { cmake "$@" && cmake --build "$dir/build" &&
      (cd "$dir/build" && cpack -G DEB -B "$dir/pkg"); } >"$dir/build.log" 2>&1 ||
    { tail -n 40 "$dir/build.log" >&2; fail "building the package in $dir"; }
}

need_debian_tools() {
  command -v dpkg >/dev/null || { echo "skipped: not a Debian system (no dpkg)" >&2; exit 77; }
  for tool in cmake ninja c++ cpack dpkg-deb dpkg-shlibdeps lintian hardening-check readelf cmp; do
    command -v "$tool" >/dev/null || fail "no $tool: 'scripts/deps.sh test' installs the test tools"
  done
}

the_package() {
  deb=$(ls "$1"/pkg/velmora_"$2"_*.deb 2>/dev/null) || fail "no package velmora_$2_*.deb in $1/pkg"
  echo "$deb"
}

case $mode in
  install)
    build=$2 version=$3
    shift 3
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
    ;;
  deb)
    source=$2 work=$3 version=$4
    shift 4
    need_debian_tools
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    build_package "$source" "$work/a"
    deb=$(the_package "$work/a" "$version")
    dpkg-deb -x "$deb" "$scratch/root"
    depends=$(dpkg-deb -f "$deb" Depends)
    case $depends in
      *libtinfo*|*libncurses*) ;;
      *) fail "the package does not depend on the terminal library: Depends: $depends" ;;
    esac
    # Every tag fails, whatever its level; lintian's note that it runs as root is no tag.
    status=0
    lintian -I -E --pedantic --fail-on error,warning,info,pedantic "$deb" >"$scratch/lintian.log" 2>&1 ||
      status=$?
    grep -v '^running with root privileges is not recommended!$' "$scratch/lintian.log" >"$scratch/tags" || true
    if [ "$status" -ne 0 ] || [ -s "$scratch/tags" ]; then
      cat "$scratch/tags" >&2
      fail "lintian -I -E --pedantic (status $status)"
    fi
    # Every program of the package: hardened as Debian builds them, and no compiler notice.
    # Control-flow protection is marked on a program only when every object linked into it has it,
    # the C library's start-up files included; where those lack it (Debian 12: crt1.o, crti.o), no
    # program of the system can have the mark, Debian's own neither, and that item is not asked.
    cf=""
    startup=$(c++ -print-file-name=Scrt1.o)
    if ! readelf -n "$startup" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK'; then
      cf=--nocfprotection
      echo "note: $startup has no control-flow protection mark: hardening-check $cf"
    fi
    find "$scratch/root" -type f -perm -u+x >"$scratch/executables"
    checked=0
    while IFS= read -r file; do
      [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
      hardening-check $cf "$file" >"$scratch/hardening.log" 2>&1 ||
        { cat "$scratch/hardening.log" >&2; fail "hardening-check ${file#"$scratch/root/"}"; }
      if readelf -S "$file" | grep -q '\.comment'; then
        fail "${file#"$scratch/root/"} has a .comment section"
      fi
      checked=$((checked + 1))
    done <"$scratch/executables"
    [ "$checked" -ge "$#" ] || fail "hardening-check found $checked programs, not the $# built"
    ;;
  reproducible)
    source=$2 work=$3 version=$4
    shift 4
    need_debian_tools
    first=$(the_package "$work/a" "$version")
    # Compiled afresh: a compiler cache would hand this build the first one's objects.
    CMAKE_CXX_COMPILER_LAUNCHER=
    export CCACHE_DISABLE=1
    build_package "$source" "$work/b"
    second=$(the_package "$work/b" "$version")
    if ! cmp "$first" "$second"; then
      for deb in "$first" "$second"; do
        dpkg-deb -c "$deb" >"$deb.contents"
        dpkg-deb -I "$deb" md5sums >"$deb.md5sums" 2>&1 || true
      done
      diff "$first.contents" "$second.contents" >&2 || true
      diff "$first.md5sums" "$second.md5sums" >&2 || true
      fail "two builds of one commit in two folders gave two packages"
    fi
    echo "ok: reproducible: $(basename "$first"), $(wc -c <"$first") bytes, twice"
    exit 0
    ;;
  *) fail "mode $mode" ;;
esac

root=$scratch/root/usr
for doc in README.md NEWS copyright changelog.gz; do
  [ -f "$root/share/doc/velmora/$doc" ] || fail "share/doc/velmora/$doc missing"
done
# One command on PATH, a relative link to the programs' folder; no generic name beside it.
[ "$(ls -A "$root/bin")" = velmora ] || fail "bin/ holds more than velmora: $(ls -A "$root/bin" | tr '\n' ' ')"
[ "$(readlink "$root/bin/velmora")" = ../lib/velmora/velmora ] || fail "bin/velmora is not ../lib/velmora/velmora"
out=$(cd "$scratch" && "$root/bin/velmora" --version </dev/null) || fail "velmora --version failed"
[ "$out" = "velmora $version" ] || fail "velmora --version printed '$out'"
[ -f "$root/share/man/man1/velmora.1.gz" ] || fail "no manual page for velmora"
for page in "$root"/share/man/man1/*; do
  case ${page##*/} in velmora.1.gz|velmora-*.1.gz) ;; *) fail "a manual page not of velmora: ${page##*/}" ;; esac
done
for program in "$@"; do
  [ -f "$root/share/man/man1/velmora-$program.1.gz" ] || fail "no manual page velmora-$program"
  [ -x "$root/lib/velmora/$program" ] || fail "$program is not in lib/velmora"
  # Through the link on PATH, as a user runs it; velmora finds the program beside its real self.
  out=$(cd "$scratch" && "$root/bin/velmora" "$program" --version </dev/null) || fail "velmora $program --version failed"
  [ "$out" = "$program $version" ] || fail "velmora $program --version printed '$out'"
done
echo "ok: $mode: $*"
