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
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" \
  --output-junit "$build/test-results/ctest.xml" "$@" || status=$?

# The count: each test program ran all its cases at once, so its cases are counted from its own
# report; every other test (a script, a soak) is one.
python3 - "$build/test-results" <<'PY'
import glob, os, sys, xml.etree.ElementTree as ET
results = sys.argv[1]
cases = {"passed": 0, "skipped": 0, "failed": 0}
programs = scripts = 0
def count(kind):
    cases[kind] += 1
for t in ET.parse(os.path.join(results, "ctest.xml")).getroot().iter("testcase"):
    report = os.path.join(results, t.get("name") + ".xml")
    if os.path.exists(report):
        programs += 1
        for case in ET.parse(report).getroot().iter("testcase"):
            if case.find("failure") is not None:
                count("failed")
            elif case.get("result") == "skipped" or case.find("skipped") is not None:
                count("skipped")
            else:
                count("passed")
        if t.get("status") not in ("run", "passed") and t.find("failure") is not None and not any(
                c.find("failure") is not None for c in ET.parse(report).getroot().iter("testcase")):
            count("failed")  # the program failed outside its cases (a crash at exit)
    else:
        scripts += 1
        status = t.get("status")
        count("skipped" if status in ("disabled", "notrun") and t.find("skipped") is not None
              else "passed" if status in ("run", "passed") else "failed")
total = sum(cases.values())
print(f"windows-test: {total} tests under Wine ({total - scripts} cases of {programs} test programs, "
      f"{scripts} others): {cases['passed']} passed, {cases['skipped']} skipped, {cases['failed']} failed")
PY
exit $status
