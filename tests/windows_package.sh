#!/usr/bin/env bash
# The players' packages of the Windows build, each run in a fresh Wine prefix on a virtual X
# display of its own (tests/on_desktop.sh), with nothing on WINEPATH: what the game needs has to
# come with it.
#   windows_package.sh installer SETUP.exe ZIP VERSION
#     /S installs for the current user exactly the zip's files and the uninstaller into
#     %LOCALAPPDATA%\Programs\VOLKRANE, a Start-menu shortcut and the Apps-list entry under HKCU;
#     the installer and the uninstaller wear the game's icon; the game started from the shortcut
#     shows its title; uninstall.exe /S takes away every file, folder, shortcut and registry key
#     the installer made, and leaves the player's progress.
#     Then /AllUsers /S, the same into Program Files, the common Start menu and HKLM.
#   windows_package.sh zip ZIP
#     the zip is one folder of stripped programs; unpacked, its volkrane.exe starts and shows the
#     title. Beside it, ZIP's -sources.zip holds the source of the cairo its DLL was built from,
#     and the script and toolchain file that built it.
# The screens the game showed are kept in the current folder (windows-package-*.png).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z ${VOLKRANE_PACKAGE_DESKTOP:-} ]]; then
  VOLKRANE_PACKAGE_DESKTOP=1 exec "$here/on_desktop.sh" --screen 1600x1000 "$0" "$@"
fi

fail() {
  echo "windows_package: $*" >&2
  exit 1
}
for tool in wine wineboot wineserver unzip xwd python3; do
  command -v $tool >/dev/null || fail "no $tool (scripts/bootstrap.sh windows installs it)"
done

tmp=$(mktemp -d)
export WINEPREFIX=$tmp/wine HOME=$tmp/home WINEDEBUG=-all
# No Mono or Gecko to install, no menu entries made on this machine's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
mkdir -p "$HOME"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$tmp"' EXIT

# A Windows program run to its end, its output through files (Wine's own processes may keep a
# pipe open after it).
win() {
  local status=0
  wine "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  tr -d '\r' <"$tmp/out"
  return $status
}

wineboot -i >/dev/null 2>&1
wineserver -w
users=$WINEPREFIX/drive_c/users
user=$(cd "$users" && ls | grep -vx Public | head -n1)
[[ -n $user ]] || fail "the Wine prefix has no user folder"
home_dir=$users/$user
progress_dir=$home_dir/AppData/Roaming/quenby.project/VOLKRANE

# The prefix's files and registry keys, once the Wine server has written the registry out. Its
# files name only the keys that hold values or nothing: each key's parents are added.
snapshot() {
  timeout 60 wineserver -w || fail "Wine's programs did not end"
  (cd "$WINEPREFIX" && find drive_c | sort) >"$tmp/$1.files"
  local hive
  for hive in system user userdef; do
    sed -n "s/^\[\(.*\)\] [0-9]*\$/\1/p" "$WINEPREFIX/$hive.reg" |
      awk -v hive="$hive" '{ n = split($0, part, /\\\\/); key = hive ":"
        for (i = 1; i <= n; i++) { key = key (i > 1 ? "\\" : " ") part[i]; print key } }'
  done | sort -u >"$tmp/$1.keys"
}

# What was made between two snapshots and is still there in a third: nothing may be.
left_behind() {
  local kind
  for kind in files keys; do
    comm -13 "$tmp/$1.$kind" "$tmp/$2.$kind" | comm -12 - "$tmp/$3.$kind"
  done
}

# Waits for the title on the screen (many colours, the bright logo and entries: not a black
# window or a message box); the screen is kept as NAME.png. The game's process, where known, is
# game_pid, and its standard error $tmp/game.err.
game_pid=
shows_title() {
  local png=$PWD/windows-package-$1.png line colours bright
  for _ in $(seq 60); do
    if [[ -n $game_pid ]] && ! kill -0 "$game_pid" 2>/dev/null; then
      fail "$1: the game ended before its title showed:$(printf '\n%s' "$(cat "$tmp/game.err")")"
    fi
    xwd -root -silent >"$tmp/screen.xwd"
    line=$(python3 "$here/screen_png.py" "$tmp/screen.xwd" "$png")
    read -r _ _ colours _ bright <<<"$line"
    if ((colours >= 2000)) && awk -v b="$bright" 'BEGIN { exit !(b >= 0.001) }'; then
      echo "$1: the title shows ($line; $png)"
      return 0
    fi
    sleep 0.5
  done
  fail "$1: no title on the screen after 30 s ($line; $png)"
}

# Closes the game as the desktop does (WM_CLOSE), and it ends.
close_game() {
  win taskkill /im volkrane.exe >/dev/null || fail "taskkill found no volkrane.exe"
  timeout 20 wineserver -w || fail "the game did not end when its window was closed"
}

# The unpacked names of a zip's files (not folders), below its one top folder.
zip_files() {
  unzip -Z1 "$1" | grep -v '/$' | sed 's|^[^/]*/||' | sort
}

# The libraries' source archive: cairo's tarball, of the version its DLL says it is, and how it
# was built.
check_sources() {
  local sources=$1 dir=$2 top tarballs dll_version
  top=$(basename "$sources" .zip)
  [[ -f $sources ]] || fail "no $(basename "$sources") beside the zip"
  mkdir -p "$tmp/sources"
  unzip -q "$sources" -d "$tmp/sources"
  for f in LEEME-README.txt build/scripts/windows-deps.sh build/cmake/windows-toolchain.cmake; do
    [[ -f $tmp/sources/$top/$f ]] || fail "$(basename "$sources") has no $top/$f"
  done
  tarballs=("$tmp/sources/$top"/cairo/cairo_*.orig.tar.*)
  [[ -f ${tarballs[0]} ]] || fail "$(basename "$sources") has no cairo tarball"
  tar -tf "${tarballs[0]}" >"$tmp/cairo-files" || fail "${tarballs[0]##*/} cannot be read"
  grep -qx 'cairo-[0-9.]*/src/cairo\.c' "$tmp/cairo-files" || fail "${tarballs[0]##*/} holds no cairo source"
  # the DLL holds its version string (CAIRO_VERSION_STRING)
  dll_version=$(sed -n '1s|^cairo-\([0-9.]*\)/.*|\1|p' "$tmp/cairo-files")
  [[ -n $dll_version ]] || fail "${tarballs[0]##*/} is not one cairo-VERSION/ folder"
  grep -aqF "$dll_version" "$dir/libcairo-2.dll" || fail "libcairo-2.dll is not cairo $dll_version"
  echo "sources: ${tarballs[0]##*/} (cairo $dll_version, as libcairo-2.dll), with its build script"
}

# --- the zip ----------------------------------------------------------------------------------
check_zip() {
  local zip=$1 top dir f
  top=$(basename "$zip" .zip)
  unzip -Z1 "$zip" | grep -v "^$top/" && fail "$zip holds files outside its folder $top/"
  mkdir -p "$tmp/unpacked"
  unzip -q "$zip" -d "$tmp/unpacked"
  dir=$tmp/unpacked/$top
  for f in volkrane.exe LEEME-README.txt licenses/VOLKRANE/copyright.txt; do
    [[ -f $dir/$f ]] || fail "$zip has no $top/$f"
  done
  for f in "$dir"/*.exe "$dir"/*.dll; do
    ! x86_64-w64-mingw32-objdump -h "$f" | grep -q '\.debug' || fail "$(basename "$f") is not stripped"
  done
  echo "zip: $(zip_files "$zip" | wc -l) files, $(ls "$dir"/*.dll | wc -l) DLLs"
  check_sources "${zip%.zip}-sources.zip" "$dir"

  # started from elsewhere: Windows looks for its DLLs beside it, not in the current folder
  # (Wine's loader says which DLL it could not find)
  (cd "$tmp" && WINEDEBUG=-all,err+module exec wine "$dir/volkrane.exe" >"$tmp/game.out" 2>"$tmp/game.err") &
  game_pid=$!
  shows_title zip
  close_game
}

# --- the installer ----------------------------------------------------------------------------
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\VOLKRANE'
icon=$here/../assets/icons/icon.ico

# The Apps-list entry's values, "name value" a line, from HIVE's key.
entry() {
  win reg query "$1\\$key" | sed -n 's/^ \{4\}\([A-Za-z]*\) \{4\}REG_[A-Z_]* \{4\}\(.*\)$/\1 \2/p'
}

# One round of /S with MODE's options: installed as it should be, then uninstalled without trace.
install_round() {
  local mode=$1 setup=$2 zip=$3 version=$4 options hive other_hive dir_win dir lnk
  case $mode in
    user)
      options=
      hive=HKCU other_hive=system
      dir_win="C:\\users\\$user\\AppData\\Local\\Programs\\VOLKRANE"
      dir=$home_dir/AppData/Local/Programs/VOLKRANE
      lnk=$home_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/VOLKRANE.lnk
      ;;
    all)
      options=/AllUsers
      hive=HKLM other_hive=user
      dir_win='C:\Program Files\VOLKRANE'
      dir=$WINEPREFIX/drive_c/Program\ Files/VOLKRANE
      lnk=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/VOLKRANE.lnk
      ;;
  esac
  snapshot "$mode-before"
  win "$setup" /S $options >/dev/null || fail "$mode: the installer failed (status $?)"
  snapshot "$mode-installed"

  diff <({ zip_files "$zip"; echo uninstall.exe; } | sort) <(cd "$dir" && find . -type f -printf '%P\n' | sort) ||
    fail "$mode: the files installed in $dir_win are not the zip's and the uninstaller (above)"
  [[ -f $lnk ]] || fail "$mode: no shortcut $lnk"
  python3 "$here/pe_icon.py" "$dir/uninstall.exe" "$icon" >/dev/null || fail "$mode: the uninstaller's icon"
  ! grep -qxF "$other_hive: $key" "$tmp/$mode-installed.keys" || fail "$mode: an entry in the $other_hive hive too"
  local size_kib want name value
  size_kib=$(du -s --apparent-size --block-size=1024 "$dir" | cut -f1)
  entry "$hive" >"$tmp/entry" || fail "$mode: no entry $hive\\$key"
  for want in "DisplayName VOLKRANE" "DisplayIcon $dir_win\\volkrane.exe,0" \
    "Publisher quenby.project" "DisplayVersion $version" "InstallLocation $dir_win" \
    "UninstallString \"$dir_win\\uninstall.exe\"" "QuietUninstallString \"$dir_win\\uninstall.exe\" /S" \
    "NoModify 0x1" "NoRepair 0x1"; do
    grep -qxF -- "$want" "$tmp/entry" || fail "$mode: the $hive entry has no \"$want\":$(printf '\n%s' "$(cat "$tmp/entry")")"
  done
  while read -r name value; do
    [[ $name == EstimatedSize ]] || continue
    ((value > size_kib * 9 / 10 && value < size_kib * 11 / 10)) ||
      fail "$mode: EstimatedSize $((value)) KiB, the folder holds $size_kib KiB"
    size_kib=
  done <"$tmp/entry"
  [[ -z $size_kib ]] || fail "$mode: the $hive entry has no EstimatedSize"
  echo "$mode: installed into $dir_win ($(du -s --block-size=1024 "$dir" | cut -f1) KiB), shortcut and $hive entry in place"

  if [[ $mode == user ]]; then
    win start /unix "$lnk" >/dev/null || fail "the shortcut did not start"
    shows_title installed
    close_game
  fi

  # uninstall.exe runs again from the temporary folder, its first run ending at once
  win "$dir/uninstall.exe" /S >/dev/null || true
  snapshot "$mode-after"
  left_behind "$mode-before" "$mode-installed" "$mode-after" >"$tmp/left"
  [[ ! -s $tmp/left ]] || fail "$mode: the uninstaller left what the installer made:$(printf '\n%s' "$(cat "$tmp/left")")"
  [[ ! -e $dir ]] || fail "$mode: $dir_win is still there"
  [[ $(cat "$progress_dir/volkrane.nivel" 2>/dev/null) == 2 ]] || fail "$mode: the player's progress is gone"
  echo "$mode: uninstalled; nothing of the installer's left, the progress kept"
}

case ${1:-} in
  zip)
    (($# == 2)) || fail "usage: windows_package.sh zip ZIP"
    check_zip "$2"
    ;;
  installer)
    (($# == 4)) || fail "usage: windows_package.sh installer SETUP.exe ZIP VERSION"
    python3 "$here/pe_icon.py" "$2" "$icon" || fail "the installer's icon"
    # the player has played before: two levels unlocked
    mkdir -p "$progress_dir"
    printf 2 >"$progress_dir/volkrane.nivel"
    install_round user "$2" "$3" "$4"
    install_round all "$2" "$3" "$4"
    ;;
  *) fail "usage: windows_package.sh zip ZIP | installer SETUP.exe ZIP VERSION" ;;
esac
