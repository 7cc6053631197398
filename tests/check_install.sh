#!/usr/bin/env bash
# Installs the build into a fresh folder and checks what a desktop and a software centre find
# there. Run by ctest as: check_install.sh CHECK BUILD_DIR PROJECT_VERSION BINDIR, where BINDIR is
# where the build installs the executable (games or bin) and CHECK is
#   tree      the executable, the desktop entry, the icons and the metainfo, naming one another
#   metainfo  appstreamcli's verdict on the installed tree
#   desktop   desktop-file-validate's verdict on the installed entry
# Exits 77 (ctest's skip) when the validator a check needs is not installed.
set -euo pipefail
check=$1 build=$2 version=$3 bindir=$4

need() {
  if ! command -v "$1" >/dev/null; then
    echo "$1 is not installed: skipped"
    exit 77
  fi
}
case $check in
  metainfo) need appstreamcli ;;
  desktop) need desktop-file-validate ;;
  tree) ;;
  *) echo "unknown check $check" >&2; exit 2 ;;
esac

root=$(mktemp -d "${TMPDIR:-/tmp}/volkrane-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root" >/dev/null
id=quenby.project
entry=$root/share/applications/$id.desktop
# The metainfo has a reverse domain name of its own and names the entry as what it launches.
metainfo=$root/share/metainfo/project.quenby.volkrane.metainfo.xml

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
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
      fail "the metainfo does not launch $id.desktop"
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
esac
exit $status
