#!/usr/bin/env bash
# Installs what the build, the tests and the game need, only when it is missing.
# Idempotent: a second run checks and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libglm-dev
  libcairo2-dev libfreetype-dev libharfbuzz-dev libwebp-dev libbrotli-dev
  libasound2-dev
  nlohmann-json3-dev libgtest-dev
  fonts-dejavu-core nodejs npm
  clang-format valgrind time
  libgl1-mesa-dri libegl1 libegl-mesa0
  # a virtual X display with a window manager (fullscreen is the manager's to grant), for
  # checking the real window where there is no desktop
  xvfb openbox xdotool x11-apps
  # validating the metainfo and the desktop entry; make package (dpkg-shlibdeps, and file for cpack)
  appstream desktop-file-utils dpkg-dev file
)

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
