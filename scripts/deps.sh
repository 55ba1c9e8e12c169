#!/usr/bin/env bash
# Makes sure the Debian packages a task needs are present: installs them when it can (root with
# apt-get), otherwise prints the exact command and fails.
#   scripts/deps.sh run    building and running the programs (./run.sh)
#   scripts/deps.sh test   also the tests and benchmarks (./test.sh)
set -euo pipefail
runtime=(cmake ninja-build g++ pkg-config libncurses-dev)
testing=(libgtest-dev libvterm-dev libbenchmark-dev)
case "${1:-}" in
  run) packages=("${runtime[@]}") ;;
  test) packages=("${runtime[@]}" "${testing[@]}") ;;
  *) echo "usage: scripts/deps.sh run|test" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing: ${missing[*]}" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
