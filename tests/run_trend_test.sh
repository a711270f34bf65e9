#!/usr/bin/env bash
# Runs one test macro of the trends (tests/trends/) as tests/run_macro_test.sh
# does, with the three entries loaded as a user loads them.
#   run_trend_test.sh SOURCE_DIR WORK_DIR MACRO
exec "$(dirname "$0")/run_macro_test.sh" "$1" "$2" "$3" macros/CompareRuns.C macros/TrendRuns.C
