#!/bin/sh
# The installed suite, as a user gets it:
#   package_test.sh install BUILD_DIR VERSION PROGRAM...  cmake --install with DESTDIR into a scratch
#                                                         root; every program's --version from it,
#                                                         through velmora, the one command on PATH
#   package_test.sh deb BUILD_DIR VERSION PROGRAM...      the Debian package built with cpack and
#                                                         unpacked into a scratch root; the same,
#                                                         its dependencies, and no lintian errors
# Exit status 77 (skipped) where cpack or the Debian tools are missing.
set -eu
mode=$1 build=$2 version=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case $mode in
  install)
    DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
    ;;
  deb)
    for tool in cpack dpkg-deb dpkg-shlibdeps; do
      command -v "$tool" >/dev/null || { echo "skipped: no $tool" >&2; exit 77; }
    done
    cpack -G DEB -B "$scratch/pkg" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
      { cat "$scratch/cpack.log" >&2; fail "cpack"; }
    deb=$(ls "$scratch"/pkg/velmora_"$version"_*.deb) || fail "no package velmora_${version}_*.deb"
    dpkg-deb -x "$deb" "$scratch/root"
    depends=$(dpkg-deb -f "$deb" Depends)
    case $depends in
      *libtinfo*|*libncurses*) ;;
      *) fail "the package does not depend on the terminal library: Depends: $depends" ;;
    esac
    if command -v lintian >/dev/null; then
      # lintian fails on errors (and when it cannot check at all); warnings are shown, not failed.
      if ! lintian --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1; then
        cat "$scratch/lintian.log" >&2
        fail "lintian"
      fi
    fi
    ;;
  *) fail "mode $mode" ;;
esac

root=$scratch/root/usr
for doc in README.md LICENSE NEWS copyright changelog.gz; do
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
