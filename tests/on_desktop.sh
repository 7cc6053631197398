#!/bin/sh
# Runs a command on a virtual X display with a window manager on it, as a desktop has one (a
# window's fullscreen state and size are the manager's to grant): Xvfb through xvfb-run, openbox.
exec xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 1
  "$@"
  status=$?
  kill "$wm" 2>/dev/null
  exit "$status"' on-desktop "$@"
