#!/usr/bin/env bash
# Builds the libraries the Windows build links (SDL2, Cairo with pixman and libpng, FreeType with
# brotli, HarfBuzz, libwebp, libepoxy, GoogleTest) for x86_64-w64-mingw32 into one prefix, from
# Debian's own source packages at the versions pinned below, and prints the prefix's path. The
# licence texts of the libraries the game ships are kept there too (share/licenses/NAME/), and the
# source of those whose licence asks for it (share/sources/NAME/), for the Windows packages
# (scripts/windows-package.sh).
#
# The prefix is cached outside the clone, under a key made of the pinned versions, the
# compiler's version and this script, so a second run costs nothing. It is built under a
# temporary name and moved into place only when whole: an interrupted run leaves no half prefix.
#   VOLKRANE_WINDOWS_CACHE  where prefixes are kept (default: ~/.cache/volkrane-windows)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
script="$here/scripts/windows-deps.sh"

# Debian source package, version: the same upstream releases the Linux build links.
sources=(
  brotli=1.0.9-2
  libpng1.6=1.6.39-2+deb12u5
  freetype=2.12.1+dfsg-5+deb12u4
  pixman=0.42.2-1
  cairo=1.16.0-7
  harfbuzz=6.0.0+dfsg-3
  libwebp=1.2.4-0.2+deb12u1
  libepoxy=1.5.10-1
  libsdl2=2.26.5+dfsg-1
)
triplet=x86_64-w64-mingw32
cc=$triplet-gcc-posix
cxx=$triplet-g++-posix
jobs=$(nproc)

log() { echo "windows-deps: $*" >&2; }
die() { log "$*"; exit 1; }

command -v "$cxx" >/dev/null || die "$cxx is missing (scripts/bootstrap.sh windows installs it)"
gtest_src=/usr/src/googletest
[[ -f $gtest_src/CMakeLists.txt ]] || die "$gtest_src is missing (Debian's googletest package)"
gtest_version=$(dpkg-query -W -f='${Version}' googletest)

cache=${VOLKRANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/volkrane-windows}
mkdir -p "$cache"
key=$({
  printf '%s\n' "${sources[@]}" "googletest=$gtest_version"
  "$cxx" --version | head -n1
  cat "$script" "$here/cmake/windows-toolchain.cmake"
} | sha256sum | cut -c1-16)
prefix=$cache/prefix-$key

# One builder at a time; a second waits and then finds the prefix made.
exec 9>"$cache/lock"
flock 9
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

building=$cache/building-$key
rm -rf "$building" "$cache"/work-*
work=$(mktemp -d "$cache/work-XXXXXX")
trap 'rm -rf "$work" "$building"' EXIT
mkdir -p "$building"

# --- the sources, through a private apt configuration ----------------------------------------
# deb-src entries made from the machine's own Debian source list (its archives and keys), in a
# private state folder: the system's configuration is neither read for sources nor changed.
fetch_sources() {
  local apt=$work/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
  : >"$apt/sources.list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    # one-line entries: deb [options] uri suite components
    awk '$1 == "deb" { $1 = "deb-src"; if ($0 !~ /-security/) print }' "$f" >>"$apt/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    # deb822 stanzas: every field kept, Types made deb-src, security suites left out (Debian's
    # security archive lists updates whose shared .orig files it does not itself hold)
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && !/(^|\n)Enabled: *no/ {
           out = ""; n = split($0, lines, "\n")
           for (i = 1; i <= n; i++) {
             l = lines[i]
             if (l ~ /^#/) continue
             if (l ~ /^Types:/) l = "Types: deb-src"
             if (l ~ /^Suites:/) { s = "Suites:"; m = split(substr(l, 8), su, " ")
               for (j = 1; j <= m; j++) if (su[j] !~ /-security$/) s = s " " su[j]
               if (s == "Suites:") { out = ""; break }
               l = s }
             out = out l "\n"
           }
           if (out != "") printf "%s\n", out
         }' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  local opts=(-o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
    -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d"
    -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
  log "fetching the source packages: ${sources[*]}"
  apt-get "${opts[@]}" update -qq 2>&1 | grep -v '^W: ' >&2 || true
  mkdir -p "$work/src"
  # Debian's own patch files are not always on the mirror (pixman's and libepoxy's were not);
  # only the upstream tarballs are needed, and apt has checked each file it kept.
  (cd "$work/src" && apt-get "${opts[@]}" source --download-only -qq "${sources[@]}") >&2 ||
    log "some of Debian's own files did not arrive; the upstream tarballs are what is built"
  local s
  for s in "${sources[@]}"; do
    orig_of "${s%%=*}" >/dev/null || die "could not fetch the source package $s"
  done
}

orig_of() {
  ls "$work/src/${1}_"*.orig.tar.* 2>/dev/null | grep -v -e '\.asc$' -e '\.orig-[^.]*\.tar' | head -n1 | grep .
}

# The upstream tree of a source package, unpacked from its .orig tarball alone (Debian's own
# changes are packaging and Linux matters; upstream builds for Windows as it is).
unpack() {
  local pkg=$1 orig
  orig=$(orig_of "$pkg") || die "no .orig tarball for $pkg"
  mkdir -p "$work/tree/$pkg"
  tar -xf "$orig" -C "$work/tree/$pkg" --strip-components=1
  echo "$work/tree/$pkg"
}

export PKG_CONFIG_LIBDIR="$building/lib/pkgconfig:/usr/$triplet/lib/pkgconfig"
export PKG_CONFIG_PATH=
export CFLAGS="-O2" CXXFLAGS="-O2" LDFLAGS="-L$building/lib"
export CPPFLAGS="-I$building/include"

cross_cmake() {
  local srcdir=$1
  shift
  cmake -S "$srcdir" -B "$srcdir/_build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/windows-toolchain.cmake" \
    -DVOLKRANE_WINDOWS_PREFIX="$building" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$building" "$@" >"$srcdir/_build.log" 2>&1 ||
    { tail -n 30 "$srcdir/_build.log" >&2; die "configure failed: $srcdir"; }
  cmake --build "$srcdir/_build" -j "$jobs" >>"$srcdir/_build.log" 2>&1 &&
    cmake --install "$srcdir/_build" >>"$srcdir/_build.log" 2>&1 ||
    { tail -n 30 "$srcdir/_build.log" >&2; die "build failed: $srcdir"; }
}

cross_meson() {
  local srcdir=$1
  shift
  meson setup "$srcdir/_build" "$srcdir" --cross-file "$work/cross.ini" --prefix "$building" \
    --libdir lib --buildtype release --default-library shared --wrap-mode nofallback "$@" \
    >"$srcdir/_build.log" 2>&1 || { tail -n 30 "$srcdir/_build.log" >&2; die "configure failed: $srcdir"; }
  ninja -C "$srcdir/_build" -j "$jobs" install >>"$srcdir/_build.log" 2>&1 ||
    { tail -n 30 "$srcdir/_build.log" >&2; die "build failed: $srcdir"; }
}

# Each library is a DLL of its own (one copy of each in the game and its DLLs).
built() {
  local dll
  for dll in "${@:2}"; do
    [[ -f $building/bin/$dll ]] || die "$1 built no $dll"
  done
  log "built $1 ($((SECONDS - started)) s)"
}

# A library's source as it is built (its upstream tarball), in share/sources/NAME/: what the
# packages' source archive carries for a library whose licence asks for it.
keep_source() {
  local orig
  orig=$(orig_of "$1") || die "no .orig tarball for $1"
  mkdir -p "$building/share/sources/$1"
  cp "$orig" "$building/share/sources/$1/"
}

# The licence texts of a library the game ships, kept from its tree in share/licenses/NAME/ at
# their paths in the tree (a text that names another by its path still finds it there).
keep_licences() {
  local name=$1 srcdir=$2 f
  for f in "${@:3}"; do
    [[ -f $srcdir/$f ]] || die "$name has no $f"
    mkdir -p "$building/share/licenses/$name/$(dirname "$f")"
    cp "$srcdir/$f" "$building/share/licenses/$name/$f"
  done
}

fetch_sources
cat >"$work/cross.ini" <<EOF
[binaries]
c = '$cc'
cpp = '$cxx'
ar = '$triplet-ar'
strip = '$triplet-strip'
windres = '$triplet-windres'
pkgconfig = 'pkg-config'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF

started=$SECONDS
src=$(unpack brotli)
cross_cmake "$src" -DBROTLI_DISABLE_TESTS=ON
built brotli libbrotlicommon.dll libbrotlidec.dll
keep_licences brotli "$src" LICENSE

src=$(unpack libpng1.6)
cross_cmake "$src" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
built libpng libpng16.dll
keep_licences libpng "$src" LICENSE

src=$(unpack freetype)
cross_meson "$src" -Dbrotli=enabled -Dzlib=system -Dpng=disabled -Dharfbuzz=disabled \
  -Dbzip2=disabled -Dtests=disabled
built freetype libfreetype-6.dll
keep_licences freetype "$src" LICENSE.TXT docs/FTL.TXT

src=$(unpack pixman)
cross_meson "$src" -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
built pixman libpixman-1-0.dll
keep_licences pixman "$src" COPYING

# cairo: image surfaces, PNG and FreeType fonts, and the win32 surface, whose DllMain sets up
# cairo's mutexes (without it the first font lock waits for ever, and so cairo must be a DLL).
# configure's _FORTIFY_SOURCE is served by libssp on MinGW; libtool builds the DLL only when it
# finds libssp's import library, in GCC's own folder.
ssp_dir=$(dirname "$("$cc" -print-file-name=libssp.dll.a)")
src=$(unpack cairo)
(
  cd "$src"
  ./configure --host=$triplet --prefix="$building" --enable-shared --disable-static \
    --enable-win32 --disable-win32-font --enable-ft --disable-fc --enable-png \
    --disable-xlib --disable-xcb --disable-xlib-xrender --disable-quartz --disable-gobject \
    --disable-trace --disable-interpreter --disable-script --disable-ps --disable-pdf \
    --disable-svg --disable-full-testing --disable-valgrind \
    CC="$cc" CPPFLAGS="$CPPFLAGS -DCAIRO_HAS_UTF8_TO_UTF16=1" LIBS="-L$ssp_dir -lssp" >_build.log 2>&1 &&
    make -C src -j "$jobs" >>_build.log 2>&1 && make -C src install >>_build.log 2>&1
) || { tail -n 30 "$src/_build.log" >&2; die "build failed: cairo"; }
built cairo libcairo-2.dll
keep_licences cairo "$src" COPYING COPYING-LGPL-2.1 COPYING-MPL-1.1
keep_source cairo # the LGPL 2.1 (or the MPL 1.1): its source goes with it

src=$(unpack harfbuzz)
cross_meson "$src" -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled \
  -Dchafa=disabled -Dicu=disabled -Dgraphite=disabled -Dgdi=disabled -Ddirectwrite=disabled \
  -Dtests=disabled -Dintrospection=disabled -Ddocs=disabled -Dbenchmark=disabled
built harfbuzz libharfbuzz-0.dll
keep_licences harfbuzz "$src" COPYING

src=$(unpack libwebp)
cross_cmake "$src" -DBUILD_SHARED_LIBS=ON -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
  -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
  -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
  -DWEBP_BUILD_EXTRAS=OFF
built libwebp libwebp.dll
keep_licences libwebp "$src" COPYING PATENTS

src=$(unpack libepoxy)
cross_meson "$src" -Degl=no -Dglx=no -Dx11=false -Dtests=false -Ddocs=false
built libepoxy libepoxy-0.dll
keep_licences libepoxy "$src" COPYING

src=$(unpack libsdl2)
cross_cmake "$src" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
built SDL2 SDL2.dll
keep_licences SDL2 "$src" LICENSE.txt src/video/yuv2rgb/LICENSE src/hidapi/LICENSE.txt \
  src/hidapi/LICENSE-bsd.txt

mkdir -p "$work/tree/googletest"
cp -r "$gtest_src/." "$work/tree/googletest"
cross_cmake "$work/tree/googletest" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
built googletest

# Header-only libraries, the same releases the Linux build uses.
for h in glm nlohmann; do
  [[ -d /usr/include/$h ]] || die "/usr/include/$h is missing (libglm-dev, nlohmann-json3-dev)"
  cp -r "/usr/include/$h" "$building/include/"
done

# The prefix moves: pkg-config files find it from their own place, and libtool's archives (which
# name it absolutely, and which nothing here needs) go.
find "$building" -name '*.la' -delete
for pc in "$building"/lib/pkgconfig/*.pc; do
  sed -i -e "s|^prefix=.*|prefix=\${pcfiledir}/../..|" -e "s|$building|\${prefix}|g" "$pc"
done
printf '%s\n' "${sources[@]}" "googletest=$gtest_version" >"$building/.complete"
mv "$building" "$prefix"
log "the libraries are in $prefix ($((SECONDS - started)) s)"
echo "$prefix"
