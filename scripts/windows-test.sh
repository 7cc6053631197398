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
import collections, os, sys, xml.etree.ElementTree as ET
results = sys.argv[1]
counts = collections.Counter()
programs = others = 0
def outcome(case):
    """A GoogleTest case's or a ctest test's result, from its report."""
    if case.find("failure") is not None:
        return "failed"
    if case.find("skipped") is not None or case.get("result") == "skipped":
        return "skipped"
    return "passed" if case.get("status", "run") == "run" else "failed"
for test in ET.parse(os.path.join(results, "ctest.xml")).getroot().iter("testcase"):
    report = os.path.join(results, test.get("name") + ".xml")
    if not os.path.exists(report):
        others += 1
        counts[outcome(test)] += 1
        continue
    programs += 1
    found = collections.Counter(outcome(c) for c in ET.parse(report).getroot().iter("testcase"))
    if outcome(test) == "failed" and not found["failed"]:
        found["failed"] += 1  # the program failed outside its cases (a crash at exit)
    counts += found
total = sum(counts.values())
print(f"windows-test: {total} tests under Wine ({total - others} cases of {programs} test programs, "
      f"{others} others): {counts['passed']} passed, {counts['skipped']} skipped, {counts['failed']} failed")
PY
exit $status
