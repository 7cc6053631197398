#!/usr/bin/env bash
# Every probe scenario (tools/probe/shots, the scenarios' own shots and dumps at both window
# sizes, and their sound) run on the Linux and on the Windows build, then compared: each dump
# parsed and equal to the number, each screenshot equal pixel for pixel, each sound sample for
# sample (tools/probe/same-on-both).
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
scripts/wine-session.sh "$windows" tools/probe/shots "$out/windows" "$windows" $every || status=$?
wait $linux_run || status=$?
tools/probe/same-on-both "$out/linux" "$out/windows" --sound || status=$?
exit $status
