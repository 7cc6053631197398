#!/usr/bin/env bash
# The Windows build's tests under Wine, on a virtual X display of their own (Wine draws its
# windows and makes its OpenGL contexts on X), with one Wine server kept for the whole run.
#   scripts/windows-test.sh BUILD [ctest options...]
set -euo pipefail
build=$(cd "${1:?usage: scripts/windows-test.sh BUILD [ctest options]}" && pwd)
shift
[[ -x $build/wine-run ]] || { echo "windows-test: $build is not a Windows build (no wine-run)" >&2; exit 2; }
export WINEPREFIX=$build/wine
export VOLKRANE_TEST_BUILD=$build
rm -rf "$build/test-results"
mkdir -p "$build/test-results"
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$VOLKRANE_TEST_BUILD/wine-run" cmd /c exit 0 # the prefix, made once
  wineserver -p
  status=0
  ctest --test-dir "$VOLKRANE_TEST_BUILD" --output-on-failure --no-tests=error -j"$(nproc)" "$@" || status=$?
  wineserver -k || true
  exit $status' windows-test "$@" || status=$?

# Each test program ran all its cases at once: their count, from the programs' own reports.
python3 - "$build/test-results" <<'PY'
import glob, sys, xml.etree.ElementTree as ET
total = failed = skipped = 0
programs = glob.glob(sys.argv[1] + "/*.xml")
for f in programs:
    for case in ET.parse(f).getroot().iter("testcase"):
        total += 1
        failed += case.find("failure") is not None
        skipped += case.get("result") == "skipped" or case.find("skipped") is not None
print(f"windows-test: {total} test cases in {len(programs)} test programs under Wine: "
      f"{total - failed - skipped} passed, {skipped} skipped, {failed} failed")
PY
exit $status
