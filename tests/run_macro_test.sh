#!/usr/bin/env bash
# Runs one test macro in a fresh working directory of its own, in a ROOT
# session in batch mode that has loaded the library the way a user does.
#   run_macro_test.sh SOURCE_DIR WORK_DIR MACRO
set -u
src=$1; work=$2; macro=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
exec "$src/scripts/root" -l -b -q -e ".L $src/macros/DrawList.C+" "$macro"
