#!/usr/bin/env bash
# Installs what one purpose needs, only when it is missing:
#   scripts/bootstrap.sh [play]   building and playing the game (make play)
#   scripts/bootstrap.sh package  that, and making and checking the Debian package (make package)
#   scripts/bootstrap.sh test     all of that, and the tests' and developers' tools (make test)
#   scripts/bootstrap.sh windows  building the game for Windows and testing it under Wine
#                                 (make windows, make windows-test, make windows-package)
# Idempotent: a second run checks and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev
  libcairo2-dev libfreetype-dev libharfbuzz-dev libwebp-dev libbrotli-dev
  libasound2-dev
  # the menu for screen readers: ATK and its AT-SPI bridge
  libatk1.0-dev libatk-bridge2.0-dev
  # the embedded monospace face; the other fonts come pinned from npm (below)
  fonts-dejavu-core nodejs npm
  # OpenGL and EGL, with Mesa's drivers (its software rasteriser where there is no GPU)
  libgl1-mesa-dri libegl1 libegl-mesa0
)
package=(
  # dpkg-buildflags and dpkg-shlibdeps; file for cpack; lintian's verdict on the .deb
  dpkg-dev file lintian
)
test=(
  git libgtest-dev nlohmann-json3-dev
  clang-format valgrind time ccache
  # a virtual X display with a window manager (fullscreen is the manager's to grant), for
  # checking the real window where there is no desktop
  xvfb openbox xdotool x11-apps x11-utils
  # validating the metainfo, the desktop entry and the manual page
  appstream desktop-file-utils man-db
  # reading the game as a screen reader does: a session bus of the test's own, the accessibility
  # bus and registry it starts, and libatspi through GObject introspection on Debian's python3
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
)

windows=(
  # MinGW-w64 with posix threads, windres, zlib; the libraries' build systems; GoogleTest's
  # sources and the header-only libraries for the cross build
  mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev meson googletest nlohmann-json3-dev xz-utils
  # the Windows programs run under Wine (64-bit), on a virtual X display
  wine wine64 xvfb xauth
  # the installer and the portable zip, and their test (unpacking, a desktop, screenshots)
  nsis zip unzip x11-apps openbox
  # compiles cached across builds and clones
  ccache
)

case ${1:-play} in
  play) packages=("${play[@]}") ;;
  package) packages=("${play[@]}" "${package[@]}") ;;
  test) packages=("${play[@]}" "${package[@]}" "${test[@]}") ;;
  windows) packages=("${play[@]}" "${windows[@]}") ;;
  *) echo "usage: scripts/bootstrap.sh [play|package|test|windows]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  # Some node builds ship npm themselves and conflict with Debian's npm package.
  if [[ $p == npm ]] && command -v npm >/dev/null 2>&1; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The pinned web fonts; npm ci only when the lock file is newer than what is installed.
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  echo "bootstrap: npm ci (fonts)"
  npm ci --no-audit --no-fund --loglevel=error
fi
