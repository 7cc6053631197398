#!/usr/bin/env bash
# Installs the build into a fresh folder and checks what a desktop, a software centre and Debian
# find there. Run by ctest as: check_install.sh CHECK BUILD_DIR PROJECT_VERSION BINDIR, where BINDIR
# is where the build installs the executable (games or bin) and CHECK is
#   tree       the executable, the desktop entry, the icons and the metainfo, naming one another
#   metainfo   appstreamcli's verdict on the installed tree
#   desktop    desktop-file-validate's verdict on the installed entry
#   manual     the manual page: compressed as Debian wants it, of this version, and man's verdict
#   copyright  the copyright file holds each embedded npm font's holders and licence as it states them
#   package    a Debian package of the build (cpack) and lintian's verdict on it, errors and warnings
# Exits 77 (ctest's skip) when a tool a check needs is not installed.
set -euo pipefail
check=$1 build=$2 version=$3 bindir=$4
source=$(cd "$(dirname "$0")/.." && pwd)

need() {
  for tool; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is not installed: skipped"
      exit 77
    fi
  done
}
case $check in
  metainfo) need appstreamcli ;;
  desktop) need desktop-file-validate ;;
  manual) need man ;;
  package) need cpack dpkg-shlibdeps lintian ;;
  tree | copyright) ;;
  *) echo "unknown check $check" >&2; exit 2 ;;
esac

root=$(mktemp -d "${TMPDIR:-/tmp}/volkrane-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root" >/dev/null
id=quenby.project
entry=$root/share/applications/$id.desktop
# The metainfo has a reverse domain name of its own and names the entry as what it launches.
metainfo=$root/share/metainfo/project.quenby.volkrane.metainfo.xml
manual=$root/share/man/man6/volkrane.6.gz
copyright=$root/share/doc/volkrane/copyright

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

case $check in
  tree)
    for f in "$entry" "$metainfo"; do [[ -f $f ]] || fail "${f#"$root"/} is not installed"; done
    for size in 16 32 48 64 128 256; do
      icon=share/icons/hicolor/${size}x$size/apps/$id.png
      [[ -f $root/$icon ]] || fail "$icon is not installed"
    done
    ((status == 0)) || exit 1
    # What the entry starts and shows is what was installed.
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [[ -x $root/$bindir/$exec_name ]] || fail "the entry starts '$exec_name', not an executable installed in $bindir/"
    [[ $(sed -n 's/^Icon=//p' "$entry") == "$id" ]] || fail "the entry's icon is not $id"
    # The metainfo launches the one desktop entry installed.
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
    entries=$(cd "$root/share/applications" && echo *.desktop)
    [[ $launchable == "$entries" ]] || fail "the metainfo launches '$launchable', the entries installed are '$entries'"
    binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
    [[ $binary == "$exec_name" ]] || fail "the metainfo provides '$binary', the entry starts '$exec_name'"
    # The newest release listed is the version built.
    newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
    [[ $newest == "$version" ]] || fail "the metainfo's newest release is '$newest', the project is $version"
    ;;
  metainfo)
    appstreamcli validate-tree --no-net "$root" || fail "appstreamcli"
    ;;
  desktop)
    # its warnings and hints count as faults too
    if ! out=$(desktop-file-validate "$entry" 2>&1) || [[ -n $out ]]; then fail "desktop-file-validate: $out"; fi
    ;;
  manual)
    [[ -f $manual ]] || { fail "share/man/man6/volkrane.6.gz is not installed"; exit 1; }
    # gzip -9n: the header's flags say the most compression, and no file name follows
    header=$(od -An -tx1 -N10 "$manual" | tr -d ' \n')
    [[ $header == 1f8b08000000000002* ]] || fail "not compressed by gzip -9n (header $header)"
    th=$(zcat "$manual" | sed -n 's/^\.TH //p')
    [[ $th == "VOLKRANE 6 "*"\"VOLKRANE $version\""* ]] || fail "the page's title line is '$th', not VOLKRANE 6 of $version"
    # man's own warnings (groff's) count as faults; @...@ left unfilled would be one too
    if ! out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null) || [[ -n $out ]]; then
      fail "man: $out"
    fi
    if zcat "$manual" | grep -n '@[A-Z_]*@'; then fail "the page keeps a placeholder"; fi
    ;;
  copyright)
    [[ -f $copyright ]] || { fail "share/doc/volkrane/copyright is not installed"; exit 1; }
    head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
      fail "the copyright file is not in Debian's machine-readable format"
    # The OFL's own text, as the copyright file's paragraph of that licence holds it (" ." for a
    # blank line).
    ofl=$(awk -v RS= -F '\n' '$1 == "License: OFL-1.1" {
      for (i = 2; i <= NF; i++) { line = substr($i, 2); print line == "." ? "" : line }
    }' "$copyright")
    for package in "$source"/node_modules/@fontsource/*/; do
      name=$(basename "$package")
      grep -qxF "Copyright: $(head -n 1 "$package/LICENSE")" "$copyright" ||
        fail "the copyright file does not hold $name's holders as its LICENSE states them"
      license=$(sed -n '/^-----/,$p' "$package/LICENSE")
      [[ $license == "$ofl" ]] || fail "$name's LICENSE is not the OFL text the copyright file holds"
    done
    ;;
  package)
    # The maintainer stands in for the packager's own, which the test build does not have.
    out=$root/package
    cpack --config "$build/CPackConfig.cmake" -B "$out" \
      -D "CPACK_DEBIAN_PACKAGE_MAINTAINER=VOLKRANE install test <install-test@example.org>" >/dev/null
    deb=$(echo "$out"/*.deb)
    [[ $(dpkg-deb -c "$deb" | grep -c " ./usr/$bindir/volkrane$") == 1 ]] || fail "the package has no /usr/$bindir/volkrane"
    # The libraries of the menu for screen readers are needed; the accessibility bus is the desktop's.
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libatk1.0-0 libatk-bridge2.0-0; do
      [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "the package does not depend on $lib: $depends"
    done
    [[ $(dpkg-deb -f "$deb" Recommends) == at-spi2-core ]] || fail "the package does not recommend at-spi2-core"
    lintian --allow-root --fail-on error,warning "$deb" || fail "lintian"
    ;;
esac
exit $status
