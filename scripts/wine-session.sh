#!/usr/bin/env bash
# Runs a command with a Windows build's Wine at hand: a virtual X display of its own (Wine draws
# its windows and makes its OpenGL contexts on X) and one Wine server in the build's prefix, kept
# for the whole command, so that each program under it starts without starting Wine again.
#   scripts/wine-session.sh WINDOWS_BUILD COMMAND [ARGS...]
set -euo pipefail
build=$(cd "${1:?usage: scripts/wine-session.sh WINDOWS_BUILD COMMAND [ARGS...]}" && pwd)
shift
(($#)) || { echo "usage: scripts/wine-session.sh WINDOWS_BUILD COMMAND [ARGS...]" >&2; exit 2; }
[[ -x $build/wine-run ]] || { echo "wine-session: $build is not a Windows build (no wine-run)" >&2; exit 2; }
export WINEPREFIX=$build/wine
exec xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$0/wine-run" cmd /c exit 0 # the prefix, made once
  wineserver -p
  status=0
  "$@" || status=$?
  wineserver -k || true
  exit $status' "$build" "$@"
