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

# The window manager frames the window and the game fits it again once it has been told the frame,
# which a slow start (a sanitized build on a busy machine) may leave for a second or more after
# the manager has drawn it. So the window is read until the frame is known, the framed window is
# on the screen and two readings a quarter second apart agree, or twenty seconds have passed; what
# is then judged is the last reading.
geometry() {
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
  xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,
}
screen=$(xwininfo -root | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')
sw=${screen% *} sh=${screen#* }
on_screen() { # x y w h left right top bottom
  [ $(($1 - $5)) -ge 0 ] && [ $(($2 - $7)) -ge 0 ] &&
    [ $(($1 + $3 + $6)) -le "$sw" ] && [ $(($2 + $4 + $8)) -le "$sh" ]
}
last="" now=""
for _ in $(seq 80); do
  now=$(geometry | tr '\n' ' ')
  if [ "$(echo "$now" | wc -w)" -eq 8 ] && [ "$now" = "$last" ]; then
    on_screen $now && break
  fi
  last=$now
  sleep 0.25
done
[ "$(echo "$now" | wc -w)" -eq 8 ] || fail "no frame extents on the window: $now"
set -- $now # x y w h left right top bottom
x=$1 y=$2 w=$3 h=$4 left=$5 right=$6 top=$7 bottom=$8
echo "window ${w}x${h} at $x,$y, frame $left $right $top $bottom, screen ${sw}x${sh}"

[ "$top" -gt 0 ] || fail "the window manager drew no title bar"
[ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] || fail "the frame's top left corner is off the screen"
on_screen $now || fail "the frame's bottom right corner is off the screen"
case $want in
fits) [ $((w * 4)) -eq $((h * 7)) ] || fail "${w}x${h} is not 7:4" ;;
*) [ "${w}x${h}" = "$want" ] || fail "${w}x${h}, not $want" ;;
esac

class=$(xprop -id "$id" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "quenby.project", "quenby.project"' ] || fail "$class"
kill -0 "$pid" 2>/dev/null || fail "the game is no longer running"
