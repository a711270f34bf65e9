#!/usr/bin/env bash
# Runs one test macro of the trends (tests/trends/) in a fresh working
# directory, in batch ROOT with the three entries loaded as a user loads them.
#   run_trend_test.sh SOURCE_DIR WORK_DIR MACRO
set -u
src=$1; work=$2; macro=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
exec "$src/scripts/root" -l -b -q -e ".L $src/macros/DrawList.C+" -e ".L $src/macros/CompareRuns.C+" \
  -e 'gSystem->Load("libMultiProc")' -e ".L $src/macros/TrendRuns.C+" "$macro"
