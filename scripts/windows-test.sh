#!/usr/bin/env bash
# The Windows build's tests under Wine (scripts/wine-session.sh: a virtual X display and one Wine
# server for the whole run).
#   scripts/windows-test.sh BUILD [ctest options...]
set -euo pipefail
build=$(cd "${1:?usage: scripts/windows-test.sh BUILD [ctest options]}" && pwd)
shift
export VOLKRANE_TEST_BUILD=$build
rm -rf "$build/test-results"
mkdir -p "$build/test-results"
status=0
"$(dirname "$0")/wine-session.sh" "$build" \
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" "$@" || status=$?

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
