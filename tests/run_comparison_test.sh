#!/usr/bin/env bash
# Runs one test macro of the comparison library (tests/comparison/) in a fresh
# working directory, in batch ROOT with both entries loaded as a user loads
# them: the procedure library, then the comparison.
#   run_comparison_test.sh SOURCE_DIR WORK_DIR MACRO
set -u
src=$1; work=$2; macro=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
exec "$src/scripts/root" -l -b -q -e ".L $src/macros/DrawList.C+" -e ".L $src/macros/CompareRuns.C+" "$macro"
