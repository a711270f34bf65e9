#!/usr/bin/env bash
# Runs one test macro of the comparison library (tests/comparison/) as
# tests/run_macro_test.sh does, with both entries loaded as a user loads them:
# the procedure library, then the comparison.
#   run_comparison_test.sh SOURCE_DIR WORK_DIR MACRO
exec "$(dirname "$0")/run_macro_test.sh" "$1" "$2" "$3" macros/CompareRuns.C
