#!/usr/bin/env bash
# Packs the Windows build for players, into OUT/:
#   volkrane-VERSION-windows-x64.zip        one folder: volkrane.exe, the DLLs it loads, a read-me
#                                           and the licence texts of everything shipped
#   volkrane-VERSION-windows-x64-setup.exe  the same files, installed (host/platform/volkrane.nsi)
#   volkrane-VERSION-windows-x64-sources.zip the source of each shipped library whose licence
#                                           asks for it, and the script that built it
#
#   scripts/windows-package.sh OUT VERSION EXE PREFIX DLL_DIR...
# (the build's windows-package target passes these). The DLLs are found by walking the PE imports
# from EXE down, each looked up in the DLL folders in their order (the libraries' prefix's bin,
# GCC's MinGW folder, MinGW's own); an import none of them holds must be Windows' own, one that
# MinGW-w64 has an import library of, and stays out. Everything shipped is stripped.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
(($# >= 5)) || { echo "usage: scripts/windows-package.sh OUT VERSION EXE PREFIX DLL_DIR..." >&2; exit 2; }
out=$1 version=$2 exe=$3 prefix=$4
dll_dirs=("${@:5}")
triplet=x86_64-w64-mingw32
objdump=$triplet-objdump
strip=$triplet-strip

log() { echo "windows-package: $*" >&2; }
die() { log "$*"; exit 1; }

for tool in "$objdump" "$strip" zip makensis dpkg; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/bootstrap.sh windows installs it)"
done
[[ -f $exe ]] || die "no $exe (build the volkrane target first)"

top=volkrane-$version-windows-x64
zip_file=$out/$top.zip
setup_file=$out/$top-setup.exe
sources_file=$out/$top-sources.zip
work=$out/package
stage=$work/$top
sources_stage=$work/$top-sources
rm -rf "$work"
mkdir -p "$stage/licenses"

# --- the DLLs: the imports, walked ------------------------------------------------------------
find_dll() {
  local d f
  for d in "${dll_dirs[@]}"; do
    f=$(find "$d/" -maxdepth 1 \( -type f -o -type l \) -iname "$1" -print -quit 2>/dev/null)
    [[ -n $f ]] && { echo "$f"; return 0; }
  done
  return 1
}

# A DLL of Windows itself: MinGW-w64 links the Windows API through import libraries of its own
# (libkernel32.a for KERNEL32.dll).
windows_own() {
  local base=${1%.*}
  [[ -f /usr/$triplet/lib/lib${base,,}.a ]]
}

declare -A seen
dlls=() windows_own=()
queue=("$exe")
while ((${#queue[@]})); do
  pe=${queue[0]}
  queue=("${queue[@]:1}")
  imports=$("$objdump" -p "$pe" | sed -n 's/^[[:space:]]*DLL Name: //p') || die "cannot read $pe"
  for name in $imports; do
    key=${name,,}
    [[ -z ${seen[$key]:-} ]] || continue
    seen[$key]=1
    if path=$(find_dll "$name"); then
      dlls+=("$path")
      queue+=("$path")
    elif windows_own "$name"; then
      windows_own+=("$name")
    else
      die "$(basename "$pe") imports $name, which is in none of ${dll_dirs[*]} and not Windows' own"
    fi
  done
done
log "shipped: $(for d in "${dlls[@]}"; do basename "$d"; done | sort -f | tr '\n' ' ')"
log "Windows' own: $(printf '%s\n' "${windows_own[@]}" | sort -f | tr '\n' ' ')"

# --- the licence texts ------------------------------------------------------------------------
# Each DLL's library, the folder its texts go into under licenses/.
library_of() {
  case ${1,,} in
    sdl2.dll) echo SDL2 ;;
    zlib1.dll) echo zlib ;;
    libfreetype-6.dll) echo freetype ;;
    libharfbuzz-0.dll) echo harfbuzz ;;
    libpixman-1-0.dll) echo pixman ;;
    libepoxy-0.dll) echo libepoxy ;;
    libbrotlicommon.dll | libbrotlidec.dll | libbrotlienc.dll) echo brotli ;;
    libcairo-2.dll) echo cairo ;;
    libpng16.dll) echo libpng ;;
    libwebp.dll) echo libwebp ;;
    libstdc++-6.dll | libgcc_s_seh-1.dll | libssp-0.dll) echo gcc-runtime ;;
    libwinpthread-1.dll) echo winpthreads ;;
    *) return 1 ;;
  esac
}

# A text, with .txt added to a name without it (Windows opens those with a double click).
copy_text() {
  local dest=$2
  [[ ${dest,,} == *.txt ]] || dest=$dest.txt
  mkdir -p "$(dirname "$dest")"
  cp "$1" "$dest"
}

# The libraries built into the prefix: the texts its script kept from their trees. Those of
# Debian's MinGW packages (zlib, GCC's runtime, winpthreads): the package's copyright file, and
# for GCC's runtime the GPL's text too (the copyright file holds the runtime library exception
# to it, and names the GPL only by its path on Debian).
licence_texts() {
  local dll=$1 library=$2 dest=$stage/licenses/$2 kept=$prefix/share/licenses/$2 f pkg
  [[ ! -d $dest ]] || return 0
  if [[ $dll == "$prefix"/* ]]; then
    [[ -d $kept ]] || die "the prefix holds no licence texts for $library ($kept)"
    while IFS= read -r f; do
      copy_text "$kept/$f" "$dest/$f"
    done < <(cd "$kept" && find . -type f -printf '%P\n' | sort)
  else
    pkg=$(dpkg -S "$(realpath "$dll")" 2>/dev/null | sed -n '1s/:.*//p') || pkg=
    [[ -n $pkg && -f /usr/share/doc/$pkg/copyright ]] || die "no Debian copyright file for $dll"
    copy_text "/usr/share/doc/$pkg/copyright" "$dest/copyright"
    if [[ $library == gcc-runtime ]]; then
      copy_text /usr/share/common-licenses/GPL-3 "$dest/GPL-3"
    fi
  fi
}

# --- the folder -------------------------------------------------------------------------------
"$strip" --strip-all -o "$stage/volkrane.exe" "$exe"
libraries=()
for dll in "${dlls[@]}"; do
  name=$(basename "$dll")
  library=$(library_of "$name") || die "$name: which library is it, and under what licence? (library_of)"
  libraries+=("$library")
  "$strip" --strip-unneeded -o "$stage/$name" "$dll"
  licence_texts "$dll" "$library"
done
# The game's own copyright file: the fonts embedded in volkrane.exe and their licences.
copy_text "$here/host/platform/copyright" "$stage/licenses/VOLKRANE/copyright"
# A read-me in Windows' own text form (UTF-8 marked as such, CRLF line ends).
read_me() {
  {
    printf '\xef\xbb\xbf'
    sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$1"
  } >"$2"
}
read_me "$here/host/platform/windows-readme.txt" "$stage/LEEME-README.txt"

# --- the zip ----------------------------------------------------------------------------------
rm -f "$zip_file"
(cd "$work" && zip -q -r -X -9 "$zip_file" "$top")

# --- the libraries' sources -------------------------------------------------------------------
# A library whose licence asks that its source go with it (cairo: the LGPL 2.1, or the MPL 1.1):
# its tarball as built, kept by the libraries' script, with that script and the toolchain file
# it builds with, at their places in this tree. Published beside the zip and the installer.
with_source=(cairo)
rm -f "$sources_file"
mkdir -p "$sources_stage/build/scripts" "$sources_stage/build/cmake"
for library in "${with_source[@]}"; do
  [[ " ${libraries[*]} " == *" $library "* ]] || continue
  [[ -d $prefix/share/sources/$library ]] || die "the prefix holds no source of $library ($prefix/share/sources/$library)"
  cp -r "$prefix/share/sources/$library" "$sources_stage/"
done
cp "$here/scripts/windows-deps.sh" "$sources_stage/build/scripts/"
cp "$here/cmake/windows-toolchain.cmake" "$sources_stage/build/cmake/"
read_me "$here/host/platform/windows-sources-readme.txt" "$sources_stage/LEEME-README.txt"
(cd "$work" && zip -q -r -X -0 "$sources_file" "$(basename "$sources_stage")")

# --- the installer ----------------------------------------------------------------------------
# Every file by name, for the installer to put in place and the uninstaller to take away (and
# nothing else: the folder may hold what the player put there).
nsis_text() { printf '%s' "$1" | sed -e 's/\$/$$/g'; }
nsis_path() { nsis_text "$1" | sed -e 's|/|\\|g'; }
{
  echo "; Made by scripts/windows-package.sh: the files of $top."
  echo '!macro InstallFiles'
  while IFS= read -r d; do
    echo "  SetOutPath \"\$INSTDIR$(nsis_path "${d:+/$d}")\""
    while IFS= read -r f; do
      echo "  File \"$(nsis_text "$stage/${d:+$d/}$f")\""
    done < <(find "$stage/$d" -mindepth 1 -maxdepth 1 -type f -printf '%f\n' | sort)
  done < <(cd "$stage" && find . -type d -printf '%P\n' | sort)
  echo '!macroend'
  echo '!macro RemoveFiles'
  while IFS= read -r f; do
    echo "  Delete \"\$INSTDIR\\$(nsis_path "$f")\""
  done < <(cd "$stage" && find . -type f -printf '%P\n' | sort)
  # the deepest folders first
  while IFS= read -r d; do
    echo "  RMDir \"\$INSTDIR\\$(nsis_path "$d")\""
  done < <(cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | sort -r)
  echo '!macroend'
} >"$work/files.nsh"

rm -f "$setup_file"
makensis -V2 -DVERSION="$version" -DFILES="$work/files.nsh" -DOUTFILE="$setup_file" \
  "$here/host/platform/volkrane.nsi" >"$work/makensis.log" 2>&1 ||
  { cat "$work/makensis.log" >&2; die "makensis failed"; }

size() { du -k --apparent-size "$1" | cut -f1; }
log "$zip_file ($(size "$zip_file") KiB)"
log "$setup_file ($(size "$setup_file") KiB)"
log "$sources_file ($(size "$sources_file") KiB)"
