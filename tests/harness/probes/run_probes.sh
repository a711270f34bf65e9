#!/usr/bin/env bash
# Self-test of the test runner and harness: each probe macro is run as a test
# is (tests/run_macro_test.sh) and its outcome compared with the one it must
# have. A failed check, an early return after it, a test without checks and
# an abort fail; a skip is reported as a skip (77); a missing JSON field is a
# failed check that leaves the test running to its closing line. The browser
# tests' Checks likewise fail an end before finish() and a finish without checks.
#   run_probes.sh SOURCE_DIR WORK_DIR
set -u
src=$1; work=$2
here=$src/tests/harness/probes
rm -rf "$work" && mkdir -p "$work" || exit 2
# probe | PROBE_CHECK | expected status ("fail": any but 0 and 77) | a line the console must hold
cases=(
  "probe_early_return|fail|fail|probe_early_return: FAILED: ended (status 0) without its closing line"
  "probe_early_return|pass|0|probe_early_return: 1 checks, 0 failed"
  "probe_no_checks||fail|probe_no_checks: FAILED: ran no check"
  "probe_abort||fail|probe_abort: FAILED: ended"
  "probe_skip|pass|77|probe_skip: skipped: this probe never runs its case"
  "probe_skip|fail|fail|probe_skip: 1 checks, 1 failed"
  "probe_json_field|fail|fail|probe_json_field: 5 checks, 2 failed"
  "probe_json_field|fail|fail|JSON field [\"counts\"][\"failing\"] is missing"
  "probe_json_field|fail|fail|JSON field of another type"
  "probe_json_field|pass|0|probe_json_field: 3 checks, 0 failed"
)
bad=0 n=0
for c in "${cases[@]}"; do
  IFS='|' read -r probe check want line <<<"$c"
  n=$((n + 1))
  out=$(PROBE_CHECK=$check "$src/tests/run_macro_test.sh" "$src" "$work/$n" "$here/$probe.C" 2>&1)
  got=$?
  ok=1
  case $want in
    fail) [[ $got -ne 0 && $got -ne 77 ]] || ok=0 ;;
    *) [[ $got -eq $want ]] || ok=0 ;;
  esac
  [[ $out == *"$line"* ]] || ok=0
  if [[ $ok -eq 0 ]]; then
    bad=$((bad + 1))
    echo "FAILED: $probe with PROBE_CHECK=$check: status $got, expected $want and the line \"$line\""
    echo "$out" | sed 's/^/    /'
  fi
done
# The browser tests' Checks: mode | expected status | a line the console must hold
for c in "early|1|probe_browser_checks: FAILED: ended without its closing line" \
         "none|1|probe_browser_checks: 0 passed, 0 failed" \
         "pass|0|probe_browser_checks: 1 passed, 0 failed"; do
  IFS='|' read -r mode want line <<<"$c"
  n=$((n + 1))
  out=$(node "$here/probe_browser_checks.mjs" "$mode" 2>&1)
  got=$?
  if [[ $got -ne $want || $out != *"$line"* ]]; then
    bad=$((bad + 1))
    echo "FAILED: probe_browser_checks $mode: status $got, expected $want and the line \"$line\""
    echo "$out" | sed 's/^/    /'
  fi
done
echo "run_probes: $n cases, $bad failed"
[[ $bad -eq 0 ]]
