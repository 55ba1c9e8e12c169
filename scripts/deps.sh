#!/usr/bin/env bash
# Makes sure the Debian packages a task needs are present: installs them when it can (root with
# apt-get), otherwise prints the exact command and fails.
#   scripts/deps.sh run    building and running the programs (./run.sh)
#   scripts/deps.sh test   also the tests and benchmarks (./test.sh), and the Debian tools the
#                          package test runs: dpkg-dev, lintian, and devscripts for hardening-check
#                          (these without the packages they only recommend)
set -euo pipefail
runtime=(cmake ninja-build g++ pkg-config libncurses-dev)
testing=(libgtest-dev libvterm-dev libbenchmark-dev clang-tidy)
packaging=(dpkg-dev lintian devscripts)
case "${1:-}" in
  run) packages=("${runtime[@]}") ;;
  test) packages=("${runtime[@]}" "${testing[@]}" "${packaging[@]}") ;;
  *) echo "usage: scripts/deps.sh run|test" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
# The packaging tools without what they only recommend: that is a developer's desk, not a test's.
usual=() lean=()
for p in "${missing[@]}"; do
  case " ${packaging[*]} " in
    *" $p "*) lean+=("$p") ;;
    *) usual+=("$p") ;;
  esac
done
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing: ${missing[*]}" >&2
  apt-get update -qq
  export DEBIAN_FRONTEND=noninteractive
  [ ${#usual[@]} -eq 0 ] || apt-get install -y -qq "${usual[@]}" >/dev/null
  [ ${#lean[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${lean[@]}" >/dev/null
else
  echo "Missing packages. Run as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi
