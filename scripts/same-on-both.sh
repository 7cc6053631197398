#!/usr/bin/env bash
# Every probe scenario (tools/probe/shots, the scenarios' own shots and dumps at both window
# sizes) run on the Linux and on the Windows build, then compared: each dump parsed and equal to
# the number, each screenshot equal pixel for pixel (tools/probe/same-on-both).
#   scripts/same-on-both.sh LINUX_BUILD WINDOWS_BUILD [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(realpath "${1:?usage: scripts/same-on-both.sh LINUX_BUILD WINDOWS_BUILD [OUT_DIR]}")
windows=$(realpath "${2:?usage: scripts/same-on-both.sh LINUX_BUILD WINDOWS_BUILD [OUT_DIR]}")
out=$(realpath -m "${3:-$windows/same-on-both}")
every=100000 # no extra shots: what the scenarios themselves take
rm -rf "$out"
mkdir -p "$out"
tools/probe/shots "$out/linux" "$linux" $every &
linux_run=$!
status=0
WINEPREFIX=$windows/wine xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$2/wine-run" cmd /c exit 0 # the prefix, made once
  wineserver -p
  status=0
  tools/probe/shots "$1" "$2" "$3" || status=$?
  wineserver -k || true
  exit $status' same-on-both "$out/windows" "$windows" $every || status=$?
wait $linux_run || status=$?
tools/probe/same-on-both "$out/linux" "$out/windows" || status=$?
exit $status
