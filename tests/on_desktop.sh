#!/bin/sh
# Runs a command on a virtual X display with a window manager on it, as a desktop has one (a
# window's fullscreen state and size are the manager's to grant): Xvfb and openbox.
# The screen is 1280 x 720 unless the first arguments are --screen WxH.
screen=1280x720
if [ "$1" = "--screen" ]; then
  screen=$2
  shift 2
fi
# Xvfb picks a free display itself and writes its number once it accepts clients, so runs side
# by side never race for one.
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "on_desktop: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
DISPLAY=:$(cat "$dir/display")
export DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
"$@"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait
rm -rf "$dir"
exit "$status"
