#!/bin/sh
# The real executable's window on this X display (run inside tests/on_desktop.sh): it goes by the
# desktop entry's name (WM_CLASS "quenby.project"), it is on the screen with its frame and title
# bar, and, where the screen has room, it is 1400 x 800.
#   window_on_screen.sh EXE fits|1400x800
set -u
exe=$1 want=$2
for tool in xdotool xwininfo xprop; do
  command -v $tool >/dev/null || {
    echo "window_on_screen: no $tool (xdotool, x11-utils)" >&2
    exit 77
  }
done
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
XDG_DATA_HOME=$home SDL_AUDIODRIVER=dummy "$exe" &
pid=$!

fail() {
  echo "window_on_screen: $*" >&2
  exit 1
}

# The window, once shown. A search ends on an X error when a window it looks at goes meanwhile
# (SDL makes and drops one of its own while it starts), so it is asked again until it answers.
id=
for _ in $(seq 200); do
  id=$(xdotool search --onlyvisible --name '^VOLKRANE$' 2>/dev/null | head -1)
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || fail "no window named VOLKRANE appeared"

# The window manager frames the window and the game may fit it again once it knows the frame:
# read until the frame is known and two readings a quarter second apart agree.
geometry() {
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
  xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,
}
last="" now=""
for _ in $(seq 40); do
  now=$(geometry | tr '\n' ' ')
  [ "$(echo "$now" | wc -w)" -eq 8 ] && [ "$now" = "$last" ] && break
  last=$now
  sleep 0.25
done
[ "$(echo "$now" | wc -w)" -eq 8 ] || fail "no frame extents on the window: $now"
set -- $now # x y w h left right top bottom
x=$1 y=$2 w=$3 h=$4 left=$5 right=$6 top=$7 bottom=$8
screen=$(xwininfo -root | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')
sw=${screen% *} sh=${screen#* }
echo "window ${w}x${h} at $x,$y, frame $left $right $top $bottom, screen ${sw}x${sh}"

[ "$top" -gt 0 ] || fail "the window manager drew no title bar"
[ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] || fail "the frame's top left corner is off the screen"
[ $((x + w + right)) -le "$sw" ] && [ $((y + h + bottom)) -le "$sh" ] ||
  fail "the frame's bottom right corner is off the screen"
case $want in
fits) [ $((w * 4)) -eq $((h * 7)) ] || fail "${w}x${h} is not 7:4" ;;
*) [ "${w}x${h}" = "$want" ] || fail "${w}x${h}, not $want" ;;
esac

class=$(xprop -id "$id" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "quenby.project", "quenby.project"' ] || fail "$class"
kill -0 "$pid" 2>/dev/null || fail "the game is no longer running"
